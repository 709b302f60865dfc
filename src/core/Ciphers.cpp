/*
 * Provides the program's text ciphers and encodings. Texts are turned into Windows-1254 bytes,
 * padded to whole blocks by the own count-byte scheme, then run through OpenSSL with its own
 * padding off. The result is carried as standard base64. Decryption reverses these steps, and any
 * damage raises BayiError. Cipher keys are 16 bytes: the MD5 of a key text, which DeriveKeyText
 * can produce by mixing a hash of a text with fixed constants. The own base64 variant is a
 * separate bit-packing encoder over its own alphabet.
 */
#include "core/Ciphers.h"

#include "core/BayiError.h"
#include "core/Cp1254.h"

#include <QCryptographicHash>
#include <QDate>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <memory>
#include <mutex>

namespace {

// Own base64 order: capitals and digits interleaved from "N", then the small letters from "n".
constexpr char kOwnAlphabet[] = "N0O1P2Q3R4S5T6U7V8W9XYZABCDEFGHIJKLMnopqrstuvwxyzabcdefghijklm-_";
// 64 symbols plus the terminating NUL of the literal.
static_assert(sizeof(kOwnAlphabet) == 65);

int ownPosition(QChar c)
{
    // Characters outside ASCII can never be symbols, and the linear search returns -1 for anything
    // not found.
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return -1;
    for (int i = 0; i < 64; ++i)
        if (kOwnAlphabet[i] == char(u))
            return i;
    return -1;
}

QString invalidFormat()
{
    return QStringLiteral("Invalid file format");
}

// Key text derivation constants.
constexpr quint16 kCheckValue = 0x4E53;
constexpr quint32 kMixKey[4] = {0x4E6F7253u, 0x656C4261u, 0x79695369u, 0x70617269u};

quint32 elfHash(const QByteArray &bytes)
{
    // Shift-and-add hash: whenever the top nibble fills, it is folded back into bits 4..7 and
    // cleared. The result therefore stays below 2^28.
    quint32 h = 0;
    for (const char c : bytes) {
        h = (h << 4) + static_cast<unsigned char>(c);
        const quint32 g = h & 0xF0000000u;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// Keyed 64-bit mixing: XTEA, 32 cycles, under the fixed 128-bit program constant.
void mix64(quint32 &v0, quint32 &v1)
{
    // The XTEA round constant. sum picks the key word from its low two bits in the first
    // half-round and from bits 11..12 in the second.
    constexpr quint32 delta = 0x9E3779B9u;
    quint32 sum = 0;
    for (int i = 0; i < 32; ++i) {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + kMixKey[sum & 3]);
        sum += delta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + kMixKey[(sum >> 11) & 3]);
    }
}

quint32 readLe32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

void writeLe32(unsigned char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

struct CtxDeleter
{
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};

const EVP_CIPHER *cipherFor(bool aes)
{
    if (aes)
        return EVP_aes_128_ecb();
    // Two-key Triple DES lives in the default provider of OpenSSL 3; older
    // builds may keep it in the legacy one.
    static const EVP_CIPHER *des = [] {
        EVP_CIPHER *c = EVP_CIPHER_fetch(nullptr, "DES-EDE-ECB", nullptr);
        if (!c) {
            OSSL_PROVIDER_load(nullptr, "legacy");
            OSSL_PROVIDER_load(nullptr, "default");
            c = EVP_CIPHER_fetch(nullptr, "DES-EDE-ECB", nullptr);
        }
        return c;
    }();
    return des;
}

QByteArray runCipher(const QByteArray &data, const QByteArray &key, bool aes, bool encrypt)
{
    const EVP_CIPHER *cipher = cipherFor(aes);
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    // Both ciphers take exactly 16 key bytes. CipherKeyBytes always yields 16, being an MD5
    // digest.
    if (!cipher || !ctx || key.size() != 16)
        throw BayiError(QStringLiteral("Cipher not available"));
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, nullptr, encrypt ? 1 : 0) != 1)
        throw BayiError(QStringLiteral("Cipher not available"));
    // OpenSSL's padding is off because padded() and unpadded() apply the program's own. Input that
    // is not a whole number of blocks therefore fails in update or final and reports an invalid
    // format.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // The extra 32 bytes leave room for whatever the update and final calls may write beyond the
    // input length. The buffer is cut to the written length afterwards.
    QByteArray out(data.size() + 32, Qt::Uninitialized);
    int len1 = 0;
    int len2 = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_CipherUpdate(
            ctx.get(), o, &len1, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()))
            != 1
        || EVP_CipherFinal_ex(ctx.get(), o + len1, &len2) != 1)
        throw BayiError(invalidFormat());
    out.truncate(len1 + len2);
    return out;
}

int blockSize(bool aes)
{
    return aes ? 16 : 8;
}

// Last block: remaining bytes, zero fill, count byte (a full extra block when
// the length is a whole number of blocks).
QByteArray padded(const QByteArray &data, int bs)
{
    // With 5 bytes and block size 8, rest is 5: three zero bytes are added and the last is set to
    // 5, giving 8 bytes. With 16 bytes, rest is 0, so a whole block of zeros is appended whose
    // last byte is 0.
    const int rest = int(data.size() % bs);
    QByteArray out = data;
    out.append(QByteArray(bs - rest, '\0'));
    out[out.size() - 1] = char(rest);
    return out;
}

QByteArray unpadded(const QByteArray &plain, int bs)
{
    // The last byte counts the data bytes in the final block. It must be below the block size. For
    // a count of 5 the result keeps size - 8 + 5 bytes.
    const int count = static_cast<unsigned char>(plain.at(plain.size() - 1));
    if (count >= bs)
        throw BayiError(invalidFormat());
    return plain.left(plain.size() - bs + count);
}

QString decryptText(const QString &cipherText, const QString &keyText, bool aes)
{
    const QByteArray data = DecodeStandardBase64(cipherText);
    const int bs = blockSize(aes);
    // Empty or partial-block input is refused before the cipher runs. This also guarantees
    // unpadded() a final block to read.
    if (data.isEmpty() || data.size() % bs != 0)
        throw BayiError(invalidFormat());
    const QByteArray plain = runCipher(data, CipherKeyBytes(keyText), aes, false);
    return FromCp1254(unpadded(plain, bs));
}

QString encryptText(const QString &plainText, const QString &keyText, bool aes)
{
    const QByteArray data = padded(ToCp1254(plainText), blockSize(aes));
    // Qt's standard base64 with "=" padding is the form DecodeStandardBase64 accepts back.
    return QString::fromLatin1(runCipher(data, CipherKeyBytes(keyText), aes, true).toBase64());
}

} // namespace

QString PasswordDigest(const QString &text)
{
    // The digest is taken over the Windows-1254 bytes, so characters outside that code page hash
    // as "?".
    return QString::fromLatin1(QCryptographicHash::hash(ToCp1254(text), QCryptographicHash::Md5).toHex().toUpper());
}

QString OwnBase64Alphabet()
{
    return QString::fromLatin1(kOwnAlphabet, 64);
}

QString OwnBase64EncodeBytes(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size() * 4 / 3 + 2);
    quint32 acc = 0;
    int bits = 0;
    for (const char c : bytes) {
        acc = (acc << 8) | static_cast<unsigned char>(c);
        bits += 8;
        // Six bits are emitted whenever at least six are buffered, and the emitted bits are then
        // masked off, so acc never holds more than 13 bits.
        while (bits > 5) {
            bits -= 6;
            out.append(QLatin1Char(kOwnAlphabet[(acc >> bits) & 63]));
            acc &= (1u << bits) - 1;
        }
    }
    // Leftover bits are shifted to the top of a final symbol. 1 byte gives 2 symbols, 2 bytes give
    // 3, and 3 bytes give 4.
    if (bits > 0)
        out.append(QLatin1Char(kOwnAlphabet[(acc << (6 - bits)) & 63]));
    return out;
}

QByteArray OwnBase64DecodeBytes(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 3 / 4 + 1);
    quint32 acc = 0;
    int bits = 0;
    for (const QChar c : text) {
        const int pos = ownPosition(c);
        // Decoding ends silently at the first non-alphabet character; whatever was decoded so far
        // is returned.
        if (pos < 0)
            break;
        acc = (acc << 6) | quint32(pos);
        bits += 6;
        // A byte is emitted once eight bits are buffered. Trailing bits that do not complete a
        // byte are dropped, so 2 symbols (12 bits) give 1 byte.
        if (bits > 7) {
            bits -= 8;
            out.append(char((acc >> bits) & 0xFF));
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

QString OwnBase64Encode(const QString &text)
{
    return OwnBase64EncodeBytes(ToCp1254(text));
}

QString OwnBase64Decode(const QString &text)
{
    return FromCp1254(OwnBase64DecodeBytes(text));
}

QString DeriveKeyText(const QString &text)
{
    // The count of days between two fixed dates, computed once. Only its low 16 bits enter the
    // record.
    static const int kDayNumber = int(QDate(1899, 12, 30).daysTo(QDate(2003, 9, 15)));
    // The 8-byte record is the check value in bytes 0..1, the day count in 2..3 and the text's
    // hash in 4..7, all little-endian. It is mixed as two words and written out as 16 hexadecimal
    // digits.
    std::array<unsigned char, 8> rec {};
    rec[0] = kCheckValue & 0xFF;
    rec[1] = kCheckValue >> 8;
    rec[2] = kDayNumber & 0xFF;
    rec[3] = (kDayNumber >> 8) & 0xFF;
    writeLe32(rec.data() + 4, elfHash(ToCp1254(text)));
    quint32 v0 = readLe32(rec.data());
    quint32 v1 = readLe32(rec.data() + 4);
    mix64(v0, v1);
    writeLe32(rec.data(), v0);
    writeLe32(rec.data() + 4, v1);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(rec.data()), 8).toHex().toUpper());
}

QByteArray CipherKeyBytes(const QString &keyText)
{
    // The MD5 digest of the key text's Windows-1254 bytes, which gives the 16 bytes runCipher
    // requires.
    return QCryptographicHash::hash(ToCp1254(keyText), QCryptographicHash::Md5);
}

QByteArray DecodeStandardBase64(const QString &text)
{
    const auto invalid = [] { return BayiError(QStringLiteral("Invalid Base64 Character")); };
    QByteArray out;
    out.reserve(text.size() * 3 / 4);
    quint32 acc = 0;
    int bits = 0;
    int padding = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        int v;
        if (c >= u'A' && c <= u'Z')
            v = c - u'A';
        else if (c >= u'a' && c <= u'z')
            v = c - u'a' + 26;
        else if (c >= u'0' && c <= u'9')
            v = c - u'0' + 52;
        else if (c == u'+')
            v = 62;
        else if (c == u'/')
            v = 63;
        else if (c == u'=') {
            // At most two "=" are accepted, and any symbol after one throws. Trailing bits short
            // of a byte are dropped, and the total length is not required to be a multiple of
            // four.
            if (++padding > 2)
                throw invalid();
            continue;
        } else
            throw invalid();
        if (padding > 0) // data after padding
            throw invalid();
        acc = (acc << 6) | quint32(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((acc >> bits) & 0xFF));
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

QString DecryptSetting(const QString &cipherText, const QString &keyText)
{
    return decryptText(cipherText, keyText, true);
}

QString EncryptSetting(const QString &plainText, const QString &keyText)
{
    return encryptText(plainText, keyText, true);
}

QString DecryptStoredValue(const QString &cipherText, const QString &keyText)
{
    return decryptText(cipherText, keyText, false);
}

QString EncryptStoredValue(const QString &plainText, const QString &keyText)
{
    return encryptText(plainText, keyText, false);
}

QByteArray EncryptBlocks(const QByteArray &data, const QByteArray &key, bool aes)
{
    return runCipher(data, key, aes, true);
}

QByteArray DecryptBlocks(const QByteArray &data, const QByteArray &key, bool aes)
{
    return runCipher(data, key, aes, false);
}
