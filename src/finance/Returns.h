#pragma once

#include <QString>
#include <QUrl>

class Db;
class TProgramUser;

// The returns entry: a numbered return request on the server, then the
// distributor's returns web page for that number.
namespace Returns {

// What ap_IadeIstekKaydet receives for a session user: a dealer sends his
// terminal and the customer's name, a salesman his code and no name.
struct Request
{
    QString cariKod, role, kullId, kullIsim;
    bool plasiyermi = false;
};
Request requestFor(const TProgramUser &user);

// Registers the request; its number, 0 when the server made none.
int registerRequest(Db &db, const Request &request);

// base + "?iadegirisid=" + no; empty when base is not a web address.
QUrl entryUrl(const QString &base, int no);

} // namespace Returns
