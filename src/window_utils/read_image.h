// Reading the program's images. Each is read with its format named and
// Qt's guessing switched off: guessing asks every image plug-in first (and
// loads them, with libjpeg behind one) before Qt's own PNG and BMP readers.
#pragma once

class QImage;
class QString;

// The image at path in the given format ("png", "bmp"); a null image when it
// is missing or not of that format.
QImage ReadImage(const QString& path, const char* format);
