#pragma once

#include "finance/FinanceReportPage.h"

// The report pages by their grid names: the calls, columns and footers.
namespace ReportSpecs {

FinanceReportPage::Spec plasiyerPrim(); // "Plasiyer Prim Hesabı"
FinanceReportPage::Spec tumPlasiyerPrim(); // "Tüm Plasiyer Prim Hesabı"
FinanceReportPage::Spec siparisAnaliz(); // "Plasiyer Sipariş Analiz"
FinanceReportPage::Spec plsMarkaAnaliz(); // "Marka Satış Analizi", salesman tab
FinanceReportPage::Spec sdMarkaAnaliz(); // "Marka Satiş Analizi", sales-support tab
FinanceReportPage::Spec cariMarkaAnaliz(); // "Marka Satış Analizi", stock tab
FinanceReportPage::Spec aramaSorgulama(); // "Arama Sorgulama"
FinanceReportPage::Spec onlineMusteri(); // "Online Müşteri"
FinanceReportPage::Spec tahsilatListesi(); // "Tahsilat Listesi"
FinanceReportPage::Spec sanalPosRaporu(); // "Sanal POS Raporu"
FinanceReportPage::Spec tahsilatAnalizi(); // "Tahsilat ve İade Analizi"
FinanceReportPage::Spec babs(); // "BA / BS", finance tab: the current customer, run when shown
FinanceReportPage::Spec babsFull(); // "BA - BS", sales-support tab: every customer

// The analysis' ISLEM codes as the grid shows them.
QString islemText(const QString &code);

} // namespace ReportSpecs
