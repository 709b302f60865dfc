#pragma once

#include "dialogs/TBaseForm.h"

class DataGrid;
class QLineEdit;

// "Robot Kelime Kayıtları": each correct word with its wrong spellings, kept
// in tb_robot with capital letters and the Turkish letters replaced.
class TfrmRobot : public TBaseForm
{
    Q_OBJECT
public:
    explicit TfrmRobot(Db &db, QWidget *parent = nullptr);

    QLineEdit *edtDogru = nullptr;
    QLineEdit *edtYanlis = nullptr;
    DataGrid *grdRobot = nullptr;

    void FormShow();
    void edtDogruExit();
    void grdRobotDblClick(int row);
    void btnEkleClick() override;
    void btnSILClick() override;
    void btnKAYDETClick() override;
    void btnVAZGECClick() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void readyForNext();
    bool m_shown = false;
};
