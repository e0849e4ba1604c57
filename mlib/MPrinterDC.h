// MPrinterDC: a printer device context made from a printer description, the text the system
// keeps for an installed printer: "device name,driver name,port", for example
// "Page Printer,PNG,/home/ann/page.png" (the platform's page printer writes each page to the
// PNG file the port names; see CreateDCA).
#pragma once

#include "mlib/MString.h"
#include "platform/fw/CDC.h"

class MPrinterDC : public CDC {
public:
    // Empties the three names; false for a null or empty text. Otherwise splits the text at
    // commas (MStringList::Split) into the device name, the driver name and the port, each
    // without its leading and trailing blanks (a missing field stays empty), and answers true.
    bool ParseDescription(const char* description);
    // Deletes the DC held, parses the description and makes the DC with CreateDCA(driver,
    // device, port, mode). True when the DC was made.
    bool CreateFromDescription(const char* description, const DEVMODEA* mode = nullptr);

    const MString& GetDeviceName() const { return m_deviceName; }
    const MString& GetDriverName() const { return m_driverName; }
    const MString& GetPort() const { return m_port; }

private:
    MString m_deviceName;
    MString m_driverName;
    MString m_port;
};
