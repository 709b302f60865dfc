#pragma once

#include <QString>

// Machine identifiers sent with the login.

// Serial number of the first fixed disk that reports one (sysfs serial, SCSI
// serial page or /dev/disk/by-id name), else the system's machine id. Only
// 0-9, A-Z, a-z and "-" are kept. Never raises; failure gives "".
QString DiskSerial();

// Processor fingerprint "XXXX-XXXX-XXXX-XXXX" (upper-case hexadecimal) from the
// processor's vendor, signature, stable feature flags and brand text. The same
// on every call and every start on one machine.
QString ProcessorId();
