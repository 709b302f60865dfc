#pragma once

#include <QString>
#include <QUrl>

// The distributor's electronic-document viewer page of a document:
// site + "/home/index?MusteriId=...&uuid=...&Tip=...", each value encoded.
QUrl EBelgeUrl(const QString &musteriId, const QString &uuid, const QString &tip);
