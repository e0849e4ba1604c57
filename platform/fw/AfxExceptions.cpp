/*
 * Each function throws a new exception object by value, not a pointer.
 */
#include "platform/fw/AfxExceptions.h"

void AfxThrowMemoryException() {
    throw CMemoryException();
}

void AfxThrowNotSupportedException() {
    throw CNotSupportedException();
}
