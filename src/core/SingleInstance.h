#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// Single-instance guard. Up to `maximum` copies keyed on the same name are
// admitted; each admitted copy holds a lock file and listens on a local socket.
// A refused copy asks the most recently admitted one that answers to come to
// the front: that copy emits activationRequested(), which its main window
// connects to (show normal if minimised, raise, activate).
// Locks belong to the process: a crashed copy leaves no stale block behind.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // key: any text naming the program; defaultKey() is the running program's path.
    explicit SingleInstance(const QString &key = defaultKey(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when `maximum` copies already run: the running copy has been asked to
    // come to the front and this one should end. False when this copy is admitted.
    bool checkPrevious(quintptr windowId, int maximum);

    bool isAdmitted() const { return m_slot >= 0; }
    quintptr windowId() const { return m_windowId; }

    static QString defaultKey();

signals:
    void activationRequested();

private:
    QString baseName() const;
    QString lockPath(int slot) const;
    QString serverName(int slot) const;
    bool askToActivate(int maximum) const;

    QString m_key;
    int m_slot = -1;
    quintptr m_windowId = 0;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

// The program's own guard (key: the running program's path).
SingleInstance &programInstance();

// True when another copy already runs (it has been brought to the front).
bool CheckPrevious(quintptr windowId, int maximum);
