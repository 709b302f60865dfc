/*
 * Pins down the byte-level behaviour of the text and cipher helpers. These are the Turkish code
 * page conversion, the MD5 password digest over those bytes and the program's own 64-symbol
 * base64. They also include the key text derived from a program key and block encryption with AES
 * or two-key Triple DES. EncryptSetting and EncryptStoredValue add a count-byte padding before
 * standard base64, and decryption refuses damaged input with a BayiError. The last test decrypts
 * the built-in settings values with the key text they were made with.
 */
#include "core/BayiError.h"
#include "core/Ciphers.h"
#include "core/Cp1254.h"
#include "core/Settings.h"
#include "core/TProperties.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// Runs f and returns the message of the BayiError it throws, or "<no error>" when it returns
// normally, so tests can compare the exact text. Other exception types pass through.
template <typename F> QString errorOf(F &&f)
{
    try {
        f();
    } catch (const BayiError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// The key text the built-in values are encrypted with; the padding and damage tests encrypt with
// it, and BuiltInValuesDecrypt checks that TProperties reports it.
const QString kKey = QStringLiteral("03D4CD2ED6C20A2C");

} // namespace

TEST(Cp1254, TurkishLettersAndEveryByteRoundTrip)
{
    EXPECT_EQ(ToCp1254(QStringLiteral("ŞşİıĞğÇçÖöÜü€")), hex("DEFEDDFDD0F0C7E7D6F6DCFC80"));
    EXPECT_EQ(FromCp1254(hex("DEFEDDFDD0F0")), QStringLiteral("ŞşİıĞğ"));
    QByteArray all;
    // All 256 byte values must survive decoding and re-encoding, so every byte maps to a character
    // that maps back to it.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(ToCp1254(FromCp1254(all)), all);
    // Outside the code page: one "?" per character, surrogate pairs included.
    EXPECT_EQ(ToCp1254(QStringLiteral("a€ж😀b")), QByteArray("a\x80??b"));
}

TEST(PasswordDigest, Md5OfCp1254BytesUpperHex)
{
    // The empty password hashes the empty byte string, and digests are given in upper-case hex.
    EXPECT_EQ(PasswordDigest(QString()), QStringLiteral("D495655882F9D46F63A4F23FEACB0C09"));
    EXPECT_EQ(PasswordDigest(QStringLiteral("bayi123")), QStringLiteral("B412A0746C793D1B9B72E4550C629361"));
    // Expected values computed with Python's hashlib over the cp1254 codec.
    EXPECT_EQ(PasswordDigest(QStringLiteral("Şifreğüİı")), QStringLiteral("59BAD8EEC2D225F21592C3DAE05BBBAD"));
}

TEST(OwnBase64, AlphabetRoundTripAndStops)
{
    const QString alphabet = OwnBase64Alphabet();
    ASSERT_EQ(alphabet.size(), 64);
    for (const QChar c : alphabet) {
        EXPECT_EQ(alphabet.count(c), 1);
        EXPECT_TRUE(c.isLetterOrNumber() || c == u'-' || c == u'_') << int(c.unicode());
    }
    QByteArray all;
    // The bytes run from 255 down, so the short prefixes below begin with high bytes.
    for (int b = 0; b < 256; ++b)
        all.append(char(255 - b));
    for (int len : {0, 1, 2, 3, 4, 5, 11, 256}) {
        const QByteArray data = all.left(len);
        const QString enc = OwnBase64EncodeBytes(data);
        // Each symbol carries 6 bits and a last partial symbol is kept: 1 byte gives (8+5)/6 = 2
        // symbols, 2 bytes give 3 and 3 bytes give 4.
        EXPECT_EQ(enc.size(), (len * 8 + 5) / 6) << len; // no padding symbol
        EXPECT_EQ(OwnBase64DecodeBytes(enc), data) << len;
    }
    const QString word = QStringLiteral("Şifre ğüİı 1234!");
    EXPECT_EQ(OwnBase64Decode(OwnBase64Encode(word)), word);

    // Decoding stops at the first character outside the alphabet.
    const QString enc = OwnBase64Encode(QStringLiteral("abcdef"));
    // Four symbols hold 24 bits, exactly three bytes, so stopping at the inserted "=" keeps "abc".
    // An "=" in front leaves nothing.
    EXPECT_EQ(OwnBase64Decode(enc.left(4) + QStringLiteral("=") + enc.mid(4)), QStringLiteral("abc"));
    EXPECT_EQ(OwnBase64Decode(QStringLiteral("=") + enc), QString());
}

TEST(DeriveKeyText, SixteenUpperHexDigitsStableAndKeyed)
{
    // The key text is checked only for its shape, for giving the same result twice and for
    // changing with one extra character, not against a fixed value.
    const QString a = DeriveKeyText(QStringLiteral("program"));
    EXPECT_EQ(a.size(), 16);
    EXPECT_EQ(a, a.toUpper());
    EXPECT_EQ(DeriveKeyText(QStringLiteral("program")), a);
    EXPECT_NE(DeriveKeyText(QStringLiteral("programm")), a);
    // The built-in program key gives the key text the stored values were made with.
    EXPECT_EQ(DeriveKeyText(OwnBase64Decode(QStringLiteral("N0rS3lB4y1S1p4r1"))), kKey);
}

TEST(Ciphers, RealAesAndTripleDes)
{
    // FIPS-197 appendix C.1.
    EXPECT_EQ(EncryptBlocks(hex("00112233445566778899aabbccddeeff"), hex("000102030405060708090a0b0c0d0e0f"), true),
        hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
    // Equal halves reduce two-key Triple DES to single DES: the textbook DES example.
    EXPECT_EQ(EncryptBlocks(hex("0123456789ABCDEF"), hex("133457799BBCDFF1133457799BBCDFF1"), false),
        hex("85E813540F0AB405"));
    // Distinct halves (value from the openssl command line, des-ede).
    const QByteArray key = hex("0123456789ABCDEFFEDCBA9876543210");
    // Decrypting the block with the same key gives the plaintext back.
    EXPECT_EQ(EncryptBlocks(hex("0123456789ABCDEF"), key, false), hex("1A4D672DCA6CB335"));
    EXPECT_EQ(DecryptBlocks(hex("1A4D672DCA6CB335"), key, false), hex("0123456789ABCDEF"));
}

TEST(Ciphers, CountBytePadding)
{
    struct Case
    {
        bool aes;
        int block;
    };
    for (const Case c : {Case {true, 16}, Case {false, 8}}) {
        // CipherKeyBytes turns the key text into the raw key, used here to undo only the block
        // step and inspect the padding.
        const QByteArray key = CipherKeyBytes(kKey);
        for (int len : {0, 1, c.block - 1, c.block, c.block + 3, 2 * c.block}) {
            const QString plain = QString(len, QLatin1Char('x'));
            // AES goes with settings values and Triple DES with stored values.
            const QString enc = c.aes ? EncryptSetting(plain, kKey) : EncryptStoredValue(plain, kKey);
            const QByteArray raw = DecryptBlocks(QByteArray::fromBase64(enc.toLatin1()), key, c.aes);
            // A whole number of blocks gets a full extra block.
            EXPECT_EQ(raw.size(), (len / c.block + 1) * c.block) << len;
            EXPECT_EQ(int(raw.back()), len % c.block) << len;
            // Only zero bytes appear between the text and the count byte.
            EXPECT_EQ(raw.mid(len, raw.size() - len - 1), QByteArray(raw.size() - len - 1, '\0')) << len;
            EXPECT_EQ(c.aes ? DecryptSetting(enc, kKey) : DecryptStoredValue(enc, kKey), plain) << len;
        }
    }
    // Non-ASCII text round-trips in both forms.
    const QString turkish = QStringLiteral("sunucu.şirket.com.tr");
    EXPECT_EQ(DecryptSetting(EncryptSetting(turkish, kKey), kKey), turkish);
    EXPECT_EQ(DecryptStoredValue(EncryptStoredValue(turkish, kKey), kKey), turkish);
}

TEST(Ciphers, DamagedInputRaises)
{
    const QString bad64 = QStringLiteral("Invalid Base64 Character");
    const QString badFormat = QStringLiteral("Invalid file format");
    const QString good = EncryptSetting(QStringLiteral("10.0.0.1"), kKey);
    // A character outside base64, a trailing newline, an "=" before the end and a space are each
    // refused as bad base64 rather than skipped.
    EXPECT_EQ(errorOf([&] { DecryptSetting(good.left(8) + QStringLiteral("*") + good.mid(9), kKey); }), bad64);
    EXPECT_EQ(errorOf([&] { DecryptSetting(good + QStringLiteral("\n"), kKey); }), bad64);
    EXPECT_EQ(errorOf([&] { DecryptSetting(QStringLiteral("QUJD=QUJD"), kKey); }), bad64);
    EXPECT_EQ(errorOf([&] { DecryptStoredValue(QStringLiteral("ab cd"), kKey); }), bad64);
    // Empty text, and lengths that are not whole blocks.
    EXPECT_EQ(errorOf([&] { DecryptSetting(QString(), kKey); }), badFormat);
    // Four characters give only 3 bytes, short of a 16-byte block.
    EXPECT_EQ(errorOf([&] { DecryptSetting(QStringLiteral("QUJD"), kKey); }), badFormat);
    // Twelve characters give 9 bytes, which is not a multiple of the 8-byte Triple DES block.
    EXPECT_EQ(errorOf([&] { DecryptStoredValue(good.left(12), kKey); }), badFormat);
    // A wrong key yields a count byte beyond the block (almost surely): refused, not garbage.
    EXPECT_EQ(errorOf([&] { DecryptSetting(good, QStringLiteral("0000000000000000")); }), badFormat);
}

TEST(Ciphers, BuiltInValuesDecrypt)
{
    // The folder is empty, so the object is built from built-in values only. The folder override
    // is cleared again before the checks.
    QTemporaryDir dir; // no Ayarlar.ini: built-in values only
    SetSettingsFolder(dir.path());
    const TProperties p;
    SetSettingsFolder(QString());
    ASSERT_EQ(p.KeyText(), kKey);
    EXPECT_EQ(DecryptStoredValue(p.UserName(), p.KeyText()), QStringLiteral("bayisiparis"));
    EXPECT_EQ(DecryptStoredValue(p.Password(), p.KeyText()), QStringLiteral("Bs.2500!Nrsl"));
    EXPECT_EQ(DecryptStoredValue(p.DataBase(), p.KeyText()), QStringLiteral("NORSEL"));
    // POSKey equals ProgramKey in the built-in values. The email password is kept in the program's
    // own base64, not under the block cipher.
    EXPECT_EQ(p.ProgramKey().size(), 16);
    EXPECT_EQ(p.POSKey(), p.ProgramKey());
    EXPECT_EQ(p.EmailPass().size(), 15);
    EXPECT_EQ(OwnBase64Decode(p.EmailPass()), QStringLiteral("HataRpr2003"));
}
