/*
 * Stores what AddRef was asked and answered, so the destructor releases exactly that reference.
 */
#include "caltime/CalTimeRef.h"

#include "caltime/CalTimeLibrary.h"

CalTimeRef::CalTimeRef(KeepTable keep)
    : m_keepTable(keep == KeepTable::Yes),
      m_counted(CalTimeLibrary::Instance().AddRef(m_keepTable)) {}

CalTimeRef::~CalTimeRef() {
    CalTimeLibrary::Instance().Release(m_keepTable, m_counted);
}
