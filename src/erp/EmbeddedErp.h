#pragma once

#include "erp/ErpInterface.h"

class Db;

// Where and how the embedded ERP prints.
struct ErpPrintOptions
{
    QString outputDir; // empty: the user's private print folder
    QString firmaUnvan; // empty: the session's FirmaUnvan, else the company's name
    bool preview = false; // also show the document in a print preview
};

// The ERP on the program's own database: the company's tables (TBLSIPAMAS,
// TBLSIPATRA, TBLFATUIRS, TBLSTHAR, TBLFATUEK, TBLEVRAKSERI ...) live in the
// same database as the distributor's. Everything runs on the caller's
// connection and inside the caller's transaction: the ERP opens nested
// levels of its own and never commits or rolls back the caller's.
//
// Numbering: a number is the series text followed by the zero-padded
// counter, 15 characters ("A00000000001234"). TBLEVRAKSERI keeps the last
// number per branch, kind (FTIRSIP: "6" order, "3" delivery note) and series;
// nextNumber takes the next free one and moves the counter inside the write
// transaction, so two connections never get the same number. Rolled back
// with the caller's transaction, the number is free again. A document saved
// with a number of a series moves that series' counter up to it; a number
// already used by a document of the kind is refused.
class EmbeddedErp : public IKernel
{
public:
    explicit EmbeddedErp(Db &db);
    ~EmbeddedErp() override;

    std::unique_ptr<ISirket> yeniSirket(int vtTipi, const QString &sirket, const QString &temelSet,
        const QString &sifreVt, const QString &kullanici, const QString &sifre, int subeKodu) override;
    std::unique_ptr<IBelge> yeniBelge(ISirket &sirket, int tip) override;
    std::unique_ptr<ISqlRunner> yeniSqlRunner(ISirket &sirket) override;
    std::unique_ptr<IPrinter> yeniPrinter(ISirket &sirket) override;
    void release() override;

    void setPrintOptions(const ErpPrintOptions &o) { m_print = o; }
    const ErpPrintOptions &printOptions() const { return m_print; }

    // Test hook: saving a document fails while writing its line n (1-based);
    // 0 turns it off. Applies to documents created afterwards.
    void failOnLine(int n) { m_failOnLine = n; }

    Db &db() { return m_db; }

private:
    void checkAlive() const;

    Db &m_db;
    bool m_released = false;
    int m_failOnLine = 0;
    ErpPrintOptions m_print;
};
