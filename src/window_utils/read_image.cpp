/*
 * Decodes an image with the reader of the format the caller names.
 */
#include "window_utils/read_image.h"

#include <QImage>
#include <QImageReader>
#include <QString>

QImage ReadImage(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return reader.read();
}
