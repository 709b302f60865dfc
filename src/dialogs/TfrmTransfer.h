#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// "Port Kontrol": whether the presence service port and the SQL Server port
// of the server answer. Probes once when shown.
class TfrmTransfer : public QDialog
{
    Q_OBJECT
public:
    using PortProbe = std::function<bool(const QString &host, int port)>;

    // The presence service's port.
    static constexpr int DorvinPort = 10255;

    // probe unset: PortReachable.
    explicit TfrmTransfer(QWidget *parent = nullptr, PortProbe probe = {});

    // Probes both ports on HostName and shows the result.
    void Kontrol();

    QLabel *imgDorvinON = nullptr;
    QLabel *imgDorvinOFF = nullptr;
    QLabel *imgSQLON = nullptr;
    QLabel *imgSQLOFF = nullptr;
    QLabel *lblDorvin = nullptr;
    QLabel *lblSQL = nullptr;
    QLabel *lblInternet = nullptr;
    QPushButton *btnTamam = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    PortProbe m_probe;
    bool m_checked = false;
};
