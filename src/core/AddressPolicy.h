#pragma once

#include <QString>
#include <QUrl>

// Which addresses the program opens, in its embedded browser or in the
// system's: web pages (http, https) and its own shipped pages (qrc). Every
// other scheme (file, javascript, data, ...) is refused, whatever a setting or
// a page asks for.
namespace AddressPolicy {

bool allowed(const QUrl &url);
// An address from a setting or the database: "www.x.com/katalog" becomes
// "https://www.x.com/katalog"; a path or another scheme stays as given, so
// allowed() refuses it.
QUrl fromSetting(const QString &text);
// The message for a refused address.
QString refusal(const QUrl &url);

} // namespace AddressPolicy
