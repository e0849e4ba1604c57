/*
 * Cuts a comma-separated printer description into trimmed fields, keeps the first three, and
 * passes them on as driver, device, port, an order that differs from the one in the text.
 */
#include "mlib/MPrinterDC.h"

#include "mlib/MStringList.h"

namespace {

MString Field(const MStringList& fields, int32_t index) {
    MString text(fields.GetText(index));
    text.TrimLeft(' ');
    text.TrimRight(' ');
    return text;
}

} // namespace

bool MPrinterDC::ParseDescription(const char* description) {
    m_deviceName.Empty();
    m_driverName.Empty();
    m_port.Empty();
    if (!description || !*description)
        return false;
    MStringList fields;
    fields.Split(description, ',');
    m_deviceName = Field(fields, 0);
    m_driverName = Field(fields, 1);
    m_port = Field(fields, 2);
    return true;
}

bool MPrinterDC::CreateFromDescription(const char* description, const DEVMODEA* mode) {
    // The old DC goes first, so a description that fails to parse leaves none behind.
    DeleteDC();
    if (!ParseDescription(description))
        return false;
    return CreateDC(m_driverName, m_deviceName, m_port, mode) != FALSE;
}
