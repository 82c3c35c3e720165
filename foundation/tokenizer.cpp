/*
 * Splits writable text in place, ending each token where its separator stood and resuming after
 * it.
 */
#include "foundation/tokenizer.h"

QRMtokenizer::QRMtokenizer(char* text, char separator) : cursor(text), separator(separator) {}

char* QRMtokenizer::Next()
{
    char* token = cursor;
    char* p = cursor;
    while (*p != separator && *p != '\0')
        ++p;
    // When the separator is itself '\0', the second test keeps the cursor from passing the end of
    // the text.
    if (*p == separator && *p != '\0') {
        *p = '\0';
        cursor = p + 1;
    } else {
        cursor = p;
    }
    return token;
}

int QRMtokenizer::AtEnd() const
{
    return *cursor == '\0' ? 1 : 0;
}
