#pragma once

// Splits a writable, NUL-terminated text in place at one separator character.
// Tokens are pointers into the caller's text; each one is ended by a NUL
// written over the separator behind it. Nothing is allocated or copied.
class QRMtokenizer {
public:
    QRMtokenizer(char* text, char separator);
    virtual ~QRMtokenizer() = default;

    QRMtokenizer(const QRMtokenizer&) = delete;
    QRMtokenizer& operator=(const QRMtokenizer&) = delete;

    // The token at the cursor; never null. Once the text is used up every
    // call answers an empty token.
    char* Next();

    // 1 when the cursor stands on the terminating NUL, else 0.
    int AtEnd() const;

private:
    char* cursor;
    char separator;
};
