#pragma once
// Raised when a QELVariant cannot be converted to the type asked for, or a
// transmitted value cannot be read.
#include "QELException.h"

class QELVariantException : public QELException {
public:
    QELVariantException(const char* file, int line, const char* function, const QELString& text)
        : QELException(file, line, "QELVariant", function, text)
    {
    }
};
