#pragma once

#include <QString>
#include <QUrl>

// The distributor's electronic-document viewer site built into the program;
// the server setting EBELGE_ADRES replaces it when set.
QString DefaultEBelgeSite();

// The viewer page of a document: site + "/home/index?MusteriId=...&uuid=...&Tip=...",
// each value encoded.
QUrl EBelgeUrl(const QString &site, const QString &musteriId, const QString &uuid, const QString &tip);
