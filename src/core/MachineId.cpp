/*
 * Derives two machine identifiers from Linux system files: a disk serial and a processor
 * fingerprint. The disk serial is taken from the first disk under /sys/block, in name order, that
 * is neither virtual nor removable and that yields one. For each such disk it tries the sysfs
 * serial files, then the SCSI unit serial page, then the /dev/disk/by-id link names, and falls
 * back to the machine-id files. The fingerprint hashes the first /proc/cpuinfo block with 32-bit
 * FNV-1a into 16 hexadecimal digits, the last four being a check over the first twelve. The public
 * wrappers turn any exception into an empty or zero answer, and ProcessorId computes its value
 * once and caches it.
 */
#include "core/MachineId.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// At most 4096 bytes are read. A file that cannot be opened gives an empty array, which every
// caller here treats as "no value".
QByteArray readSmallFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
}

// Filters the text, so " WD-WX31 A\n" becomes "WD-WX31A". Blanks, newlines and any non-ASCII
// letters are dropped, not replaced.
QString keepSerialChars(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-')
            out.append(c);
    }
    return out;
}

// Name prefixes reject virtual and optical devices such as "loop3" or "sr0". A missing or
// unreadable "removable" file reads as empty, which is not "1", so such a disk counts as fixed.
bool isFixedDisk(const QString &name)
{
    static const char *const skipped[] = {"loop", "ram", "zram", "sr", "fd", "dm-", "md", "nbd"};
    for (const char *p : skipped)
        if (name.startsWith(QLatin1String(p)))
            return false;
    return readSmallFile(QStringLiteral("/sys/block/%1/removable").arg(name)).trimmed() != "1";
}

// Unit serial number page (0x80): 4-byte header, then the serial text.
QString serialFromVpdPage(const QByteArray &page)
{
    // Byte 1 must be the page code and bytes 2-3 hold the big-endian text length. For example, the
    // header 00 80 00 08 takes 8 bytes from offset 4. mid() stops at the end of the data when the
    // length claims more.
    if (page.size() <= 4 || static_cast<unsigned char>(page.at(1)) != 0x80)
        return {};
    const int len = (static_cast<unsigned char>(page.at(2)) << 8) | static_cast<unsigned char>(page.at(3));
    return QString::fromLatin1(page.mid(4, len)).trimmed();
}

// /dev/disk/by-id names end with the serial: "ata-Model_Name_SERIAL", "nvme-Model_SERIAL".
QString serialFromById(const QString &device)
{
    // The by-id entries are symlinks to block device nodes, which QDir lists as system files,
    // hence QDir::System beside Files.
    const QDir dir(QStringLiteral("/dev/disk/by-id"));
    const QStringList names = dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        // Skips partition links, wwn- and eui. identifiers, and names without an underscore, since
        // none of these end in a "_SERIAL" part.
        if (name.contains(QLatin1String("-part")) || name.startsWith(QLatin1String("wwn-"))
            || name.contains(QLatin1String("eui.")) || !name.contains(QLatin1Char('_')))
            continue;
        // The link is resolved, for example "../../sda" to "/dev/sda", so only a link to the whole
        // disk being examined matches.
        if (QFileInfo(dir.filePath(name)).canonicalFilePath() != QLatin1String("/dev/") + device)
            continue;
        // Takes the text after the last underscore, so "ata-Model_Name_SERIAL" gives "SERIAL".
        return name.mid(name.lastIndexOf(QLatin1Char('_')) + 1);
    }
    return {};
}

QString diskSerial()
{
    const QStringList disks =
        QDir(QStringLiteral("/sys/block")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The first fixed disk with any non-empty serial wins. A disk that yields none from all three
    // sources passes the search on to the next disk name.
    for (const QString &disk : disks) {
        if (!isFixedDisk(disk))
            continue;
        QString serial;
        for (const QString &file :
            {QStringLiteral("/sys/block/%1/device/serial"), QStringLiteral("/sys/block/%1/serial")}) {
            serial = keepSerialChars(QString::fromLatin1(readSmallFile(file.arg(disk))));
            if (!serial.isEmpty())
                return serial;
        }
        serial = keepSerialChars(
            serialFromVpdPage(readSmallFile(QStringLiteral("/sys/block/%1/device/vpd_pg80").arg(disk))));
        if (!serial.isEmpty())
            return serial;
        serial = keepSerialChars(serialFromById(disk));
        if (!serial.isEmpty())
            return serial;
    }
    // The machine-id files are read only when no disk gave a serial. The result is filtered like a
    // serial and is "" when both files are missing.
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const QString id = keepSerialChars(QString::fromLatin1(readSmallFile(QString::fromLatin1(path))));
        if (!id.isEmpty())
            return id;
    }
    return {};
}

// This is 32-bit FNV-1a over unsigned bytes, with its standard offset basis and prime. quint32
// multiplication wraps modulo 2^32 as the algorithm needs.
quint32 fnv1a(const QByteArray &bytes)
{
    quint32 h = 0x811C9DC5u;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x01000193u;
    }
    return h;
}

// XORs the two halves. For example, 0x12345678 gives 0x1234 ^ 0x5678 = 0x444C.
quint16 fold16(quint32 h)
{
    return quint16((h >> 16) ^ (h & 0xFFFF));
}

// digits is a minimum width padded with zeros, so hex(0xAB, 4) gives "00AB". A 32-bit value at 8
// digits or a 16-bit value at 4 digits never exceeds the width.
QString hex(quint32 v, int digits)
{
    return QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper();
}

// Feature flags that come straight from the processor. Flags the kernel
// synthesises or that microcode updates switch off (tsx, mitigations) are left
// out so that the fingerprint survives updates.
const QSet<QByteArray> &stableFlags()
{
    // Each entry is matched exactly against one space-separated token of the cpuinfo flags line,
    // so the case and the kernel's spelling must match.
    static const QSet<QByteArray> flags = {"fpu", "vme", "de", "pse", "tsc", "msr", "pae", "mce", "cx8", "apic", "sep",
        "mtrr", "pge", "mca", "cmov", "pat", "pse36", "clflush", "mmx", "fxsr", "sse", "sse2", "syscall", "nx", "lm",
        "pni", "pclmulqdq", "ssse3", "fma", "cx16", "sse4_1", "sse4_2", "movbe", "popcnt", "aes", "xsave", "avx",
        "f16c", "rdrand", "bmi1", "avx2", "bmi2", "adx", "sha_ni", "sse4a", "fma4", "xop",
        // ARM "Features"
        "fp", "asimd", "evtstrm", "pmull", "sha1", "sha2", "crc32", "atomics", "fphp", "asimdhp"};
    return flags;
}

QString processorId()
{
    // Keys are lower-cased names. A name repeated within the block keeps its last value.
    QMap<QByteArray, QByteArray> info; // first processor block
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Leading blank lines are skipped. The first blank line after some fields ends the read,
        // so only the first processor's block is used.
        while (!f.atEnd()) {
            const QByteArray line = f.readLine();
            if (line.trimmed().isEmpty()) {
                if (!info.isEmpty())
                    break;
                continue;
            }
            const qsizetype colon = line.indexOf(':');
            // Lines without a colon, or starting with one, are ignored.
            if (colon > 0)
                info.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).simplified());
        }
    }
    // Uses the x86 key, falling back to the ARM key when the first is missing or empty.
    const auto field = [&](const char *a, const char *b = nullptr) {
        QByteArray v = info.value(a);
        if (v.isEmpty() && b)
            v = info.value(b);
        return v;
    };
    const QByteArray vendor = field("vendor_id", "cpu implementer");
    // On x86 "cpu variant" is absent, so family 6, model 158, stepping 10 gives "6.158.10." with a
    // trailing dot.
    const QByteArray signature = field("cpu family", "cpu architecture") + '.' + field("model", "cpu part") + '.'
        + field("stepping", "cpu revision") + '.' + field("cpu variant");
    QList<QByteArray> flags;
    // simplified() has already collapsed whitespace to single spaces, so splitting on ' ' yields
    // clean tokens. Sorting makes the text independent of the order cpuinfo lists the flags in.
    for (const QByteArray &flag : field("flags", "features").split(' '))
        if (stableFlags().contains(flag))
            flags << flag;
    std::sort(flags.begin(), flags.end());
    const QByteArray idText = vendor + '|' + signature + '|' + flags.join(' ');
    const QByteArray brand = field("model name", "hardware");

    QString digits;
    // Both branches give 12 digits: a 4-digit fold of the id hash plus the 8-digit brand hash, or
    // without a brand, the 8-digit id hash plus a 4-digit fold of signature and vendor.
    if (!brand.isEmpty())
        digits = hex(fold16(fnv1a(idText)), 4) + hex(fnv1a(brand), 8);
    else
        digits = hex(fnv1a(idText), 8) + hex(fold16(fnv1a(signature + '|' + vendor)), 4);
    // Appends a 4-digit check over the 12 digits, making 16, which are then grouped as
    // XXXX-XXXX-XXXX-XXXX.
    digits += hex(fold16(fnv1a(digits.toLatin1())), 4);
    return digits.mid(0, 4) + QLatin1Char('-') + digits.mid(4, 4) + QLatin1Char('-') + digits.mid(8, 4)
        + QLatin1Char('-') + digits.mid(12, 4);
}

} // namespace

QString DiskSerial()
{
    // Any exception thrown during the scan, from Qt or the standard library, becomes "".
    try {
        return diskSerial();
    } catch (...) {
        return {};
    }
}

QString ProcessorId()
{
    // The static is initialised once, and C++ makes that initialisation thread-safe. Later calls
    // return the cached string even if /proc/cpuinfo would now read differently. On an exception
    // the cached value is all zeros.
    static const QString id = [] {
        try {
            return processorId();
        } catch (...) {
            return QStringLiteral("0000-0000-0000-0000");
        }
    }();
    return id;
}
