#pragma once

#include "finance/ReportPage.h"

// The report pages by their grid names: the calls, columns and footers.
namespace ReportSpecs {

ReportPage::Spec plasiyerPrim(); // "Plasiyer Prim Hesabı"
ReportPage::Spec tumPlasiyerPrim(); // "Tüm Plasiyer Prim Hesabı"
ReportPage::Spec siparisAnaliz(); // "Plasiyer Sipariş Analiz"
ReportPage::Spec plsMarkaAnaliz(); // "Marka Satış Analizi", salesman tab
ReportPage::Spec sdMarkaAnaliz(); // "Marka Satiş Analizi", sales-support tab
ReportPage::Spec cariMarkaAnaliz(); // "Marka Satış Analizi", stock tab
ReportPage::Spec aramaSorgulama(); // "Arama Sorgulama"
ReportPage::Spec onlineMusteri(); // "Online Müşteri"
ReportPage::Spec tahsilatListesi(); // "Tahsilat Listesi"
ReportPage::Spec sanalPosRaporu(); // "Sanal POS Raporu"
ReportPage::Spec tahsilatAnalizi(); // "Tahsilat ve İade Analizi"

// The analysis' ISLEM codes as the grid shows them.
QString islemText(const QString &code);

} // namespace ReportSpecs
