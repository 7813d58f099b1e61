/*
 * Holds the shared language id; while it stays 0, Tr picks English.
 */
#include "app/texts.h"

uint16_t LanguageId = 0;
