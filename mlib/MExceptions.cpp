/*
 * Throws the library's exceptions by value, so handlers can catch references.
 */
#include "mlib/MExceptions.h"

void AfxThrowMemoryException() {
    throw CMemoryException();
}

void AfxThrowNotSupportedException() {
    throw CNotSupportedException();
}
