#pragma once

#include <QByteArray>
#include <QString>

// Ciphers and encodings for stored credentials, connection values and the
// remembered password. Texts are carried as Windows-1254 bytes, as the server
// and older settings files hold them. Damaged input raises BayiError with
// "Invalid Base64 Character" or "Invalid file format".

// Upper-case hexadecimal MD5 of the Windows-1254 bytes of text (32 digits).
// The only form in which passwords go to the server.
QString PasswordDigest(const QString &text);

// The program's own base64 variant: own alphabet order, no padding symbol.
// Decoding stops at the first character outside the alphabet ("=" included).
QString OwnBase64Encode(const QString &text);
QString OwnBase64Decode(const QString &text);
QString OwnBase64EncodeBytes(const QByteArray &bytes);
QByteArray OwnBase64DecodeBytes(const QString &text);
// The 64 symbols in order.
QString OwnBase64Alphabet();

// 16 upper-case hexadecimal digits derived from text; the cipher key text.
QString DeriveKeyText(const QString &text);
// The 16 key bytes both ciphers use for a key text.
QByteArray CipherKeyBytes(const QString &keyText);

// Strict standard base64 (A-Z a-z 0-9 + /, trailing "=" padding, no line breaks).
QByteArray DecodeStandardBase64(const QString &text);

// AES-128-ECB: connection values in Ayarlar.ini.
QString DecryptSetting(const QString &cipherText, const QString &keyText);
QString EncryptSetting(const QString &plainText, const QString &keyText);

// Two-key Triple DES ECB: credentials held in the program and in Ayarlar.ini.
QString DecryptStoredValue(const QString &cipherText, const QString &keyText);
QString EncryptStoredValue(const QString &plainText, const QString &keyText);

// Raw block forms (no base64, no code page), for tests and tools.
QByteArray EncryptBlocks(const QByteArray &data, const QByteArray &key, bool aes);
QByteArray DecryptBlocks(const QByteArray &data, const QByteArray &key, bool aes);
