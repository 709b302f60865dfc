/*
 * Authenticates dealers and salesmen for ap_LoginKontrol and returns per-terminal permissions for
 * ap_CariYetkiGetir. apLoginKontrol picks salesmanLogin or dealerLogin by ISPLASIYER. Both paths
 * start from LoginFaultyDefinitions, compare the sent digest with the stored one, consult
 * TB_TERMINAL, and on acceptance record the terminal before building a one-row result. Account
 * fields such as status and salesman code are filled whenever the account row exists, even on a
 * failed login. salesmanRestrictionLine builds the SQL fragment that limits a salesman to his own
 * customers.
 */
#include "server/procedures/LoginProcedures.h"

#include "db/RecordSet.h"
#include "server/Procedures.h"

#include <QDateTime>

// Result codes of ap_LoginKontrol.
namespace {

constexpr int LoginAccepted = 0;
constexpr int LoginFaultyDefinitions = 2;
constexpr int LoginWrongPassword = 7;

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool sameDigest(const QString &stored, const QString &sent)
{
    // Both sides are trimmed and compared case-insensitively, so a stored digest with padding or
    // upper-case letters matches the same digest sent trimmed in lower case.
    return stored.trimmed().compare(sent.trimmed(), Qt::CaseInsensitive) == 0;
}

// False when the server has switched this terminal of the user off.
bool terminalEnabled(ProcContext &c, const QString &user, qint64 terminal)
{
    const RecordSet rs =
        c.query(QStringLiteral("SELECT AKTIF FROM TB_TERMINAL WHERE KULLANICI_KODU=:KOD AND TERMINAL_NO=:TERM"),
            {{QStringLiteral("KOD"), user}, {QStringLiteral("TERM"), terminal}});
    // A terminal without a row counts as enabled; only an existing row with AKTIF false blocks it.
    return rs.isEmpty() || rs.boolean(0, 0);
}

// Last login of the terminal with the machine it came from.
void recordTerminal(ProcContext &c, const QString &user, qint64 terminal)
{
    const Params p {{QStringLiteral("KOD"), user}, {QStringLiteral("TERM"), terminal},
        {QStringLiteral("HDDID"), c.str(u"HDDID")}, {QStringLiteral("CPUID"), c.str(u"CPUID")},
        {QStringLiteral("PRODUCTID"), c.str(u"PRODUCTID")}, {QStringLiteral("ZAMAN"), now()}};
    // Update first and insert only when no row matched, so ILK_GIRIS is written once at the first
    // login and new rows start active.
    const qint64 updated =
        c.exec(QStringLiteral("UPDATE TB_TERMINAL SET HDDID=:HDDID, CPUID=:CPUID, PRODUCTID=:PRODUCTID,"
                              " SON_GIRIS=:ZAMAN WHERE KULLANICI_KODU=:KOD AND TERMINAL_NO=:TERM"),
            p);
    if (updated <= 0)
        c.exec(QStringLiteral(
                   "INSERT INTO TB_TERMINAL (KULLANICI_KODU, TERMINAL_NO, HDDID, CPUID, PRODUCTID, AKTIF,"
                   " ILK_GIRIS, SON_GIRIS) VALUES (:KOD, :TERM, :HDDID, :CPUID, :PRODUCTID, 1, :ZAMAN, :ZAMAN)"),
            p);
}

RecordSet dealerLogin(ProcContext &c, const QString &code, const QString &digest, qint64 terminal)
{
    // Stays 2 when the account is missing or inactive or the terminal number is outside 1..12.
    int sonuc = LoginFaultyDefinitions;
    QString durum, plasiyer, iadeYetki;
    bool kargoLimit = false;

    const RecordSet card = c.query(
        QStringLiteral("SELECT CARI_KOD, CARI_DURUMU, PLASIYER_KODU, IS_KARGOLIMIT, IADEYETKI, AKTIF, sifre1, sifre2,"
                       " sifre3, sifre4, sifre5, sifre6, sifre7, sifre8, sifre9, sifre10, sifre11, sifre12"
                       " FROM tb_carisabit WHERE CARI_KOD=:KOD"),
        {{QStringLiteral("KOD"), code}});
    if (!card.isEmpty()) {
        durum = card.text(0, card.col(u"CARI_DURUMU"));
        plasiyer = card.text(0, card.col(u"PLASIYER_KODU"));
        kargoLimit = card.boolean(0, card.col(u"IS_KARGOLIMIT"));
        iadeYetki = card.text(0, card.col(u"IADEYETKI"));
        const bool active = card.boolean(0, card.col(u"AKTIF"));
        if (active && terminal >= 1 && terminal <= 12) {
            // one password per terminal: sifre1 .. sifre12
            const QString stored = card.text(0, card.col(u"sifre1") + int(terminal) - 1);
            const QString cardCode = card.text(0, card.col(u"CARI_KOD"));
            // Checks run in order, empty stored password, wrong digest, disabled terminal; only a
            // full pass records the terminal.
            if (stored.trimmed().isEmpty())
                sonuc = LoginFaultyDefinitions;
            else if (!sameDigest(stored, digest))
                sonuc = LoginWrongPassword;
            else if (!terminalEnabled(c, cardCode, terminal))
                sonuc = LoginFaultyDefinitions;
            else {
                sonuc = LoginAccepted;
                recordTerminal(c, cardCode, terminal);
            }
        }
    }
    // BYEDEK, FYEDEK and SYEDEK are always false, 0.0 and empty.
    return ProcContext::result({{QStringLiteral("SONUC"), sonuc}, {QStringLiteral("CARIDURUM"), durum},
        {QStringLiteral("PLSKODU"), plasiyer}, {QStringLiteral("IS_KARGOLIMIT"), kargoLimit},
        {QStringLiteral("BYEDEK"), false}, {QStringLiteral("FYEDEK"), 0.0}, {QStringLiteral("SYEDEK"), QString()},
        {QStringLiteral("IADEYETKI"), iadeYetki}});
}

RecordSet salesmanLogin(ProcContext &c, const QString &code, const QString &digest, qint64 terminal)
{
    int sonuc = LoginFaultyDefinitions;
    QString plasiyer, netsisAdi, netsisSifre, kisit, iadeYetki;
    int tip = 0;
    bool isk = false, iskKisit = false, siparisMessage = false, posMessage = false, ozelFiyat = false;

    const RecordSet rs =
        c.query(QStringLiteral("SELECT plasiyer_giris_kodu, PLASIYER_KODU, KULLANICI_TIPI, AKTIF, TUM_CARILER, sifre,"
                               " NETSIS_KULLANICI, NETSIS_SIFRE, ISK_ISACTIVE, ISKKISIT_ISACTIVE, SIPARIS_MESSAGE,"
                               " POS_MESSAGE, ISOZELFIYAT, IADEYETKI FROM tb_plasiyer WHERE plasiyer_giris_kodu=:KOD"),
            {{QStringLiteral("KOD"), code}});
    if (!rs.isEmpty()) {
        plasiyer = rs.text(0, rs.col(u"PLASIYER_KODU"));
        tip = rs.integer(0, rs.col(u"KULLANICI_TIPI"));
        isk = rs.boolean(0, rs.col(u"ISK_ISACTIVE"));
        iskKisit = rs.boolean(0, rs.col(u"ISKKISIT_ISACTIVE"));
        siparisMessage = rs.boolean(0, rs.col(u"SIPARIS_MESSAGE"));
        posMessage = rs.boolean(0, rs.col(u"POS_MESSAGE"));
        ozelFiyat = rs.boolean(0, rs.col(u"ISOZELFIYAT"));
        iadeYetki = rs.text(0, rs.col(u"IADEYETKI"));
        // Type 2 users and those with TUM_CARILER get an empty restriction; others get a line
        // limiting lookups to their own salesman code.
        const bool allCustomers = tip == 2 || rs.boolean(0, rs.col(u"TUM_CARILER"));
        kisit = allCustomers ? QString() : salesmanRestrictionLine(plasiyer);

        const QString stored = rs.text(0, rs.col(u"sifre"));
        const QString loginCode = rs.text(0, rs.col(u"plasiyer_giris_kodu"));
        // An inactive salesman, or one without a stored password, gets 2 before the digest is
        // compared.
        if (!rs.boolean(0, rs.col(u"AKTIF")) || stored.trimmed().isEmpty())
            sonuc = LoginFaultyDefinitions;
        else if (!sameDigest(stored, digest))
            sonuc = LoginWrongPassword;
        else if (!terminalEnabled(c, loginCode, terminal))
            sonuc = LoginFaultyDefinitions;
        else {
            sonuc = LoginAccepted;
            recordTerminal(c, loginCode, terminal);
        }
        // the ERP credentials go only to a user who proved his password
        if (sonuc == LoginAccepted) {
            netsisAdi = rs.text(0, rs.col(u"NETSIS_KULLANICI"));
            netsisSifre = rs.text(0, rs.col(u"NETSIS_SIFRE"));
        }
    }
    return ProcContext::result({{QStringLiteral("SONUC"), sonuc}, {QStringLiteral("PLSKODU"), plasiyer},
        {QStringLiteral("BYEDEK"), false}, {QStringLiteral("FYEDEK"), 0.0}, {QStringLiteral("SYEDEK"), QString()},
        {QStringLiteral("IADEYETKI"), iadeYetki}, {QStringLiteral("NETSISADI"), netsisAdi},
        {QStringLiteral("NETSISFIFRE"), netsisSifre}, {QStringLiteral("KULLANICITIPI"), tip},
        {QStringLiteral("PLSKISIT"), kisit}, {QStringLiteral("ISK_ISACTIVE"), isk},
        {QStringLiteral("ISKKISIT_ISACTIVE"), iskKisit}, {QStringLiteral("SIPARIS_MESSAGE"), siparisMessage},
        {QStringLiteral("POS_MESSAGE"), posMessage}, {QStringLiteral("ISOZELFIYAT"), ozelFiyat}});
}

RecordSet apLoginKontrol(ProcContext &c)
{
    const QString code = c.str(u"GIRISKODU");
    const QString digest = c.str(u"PASS");
    // Both paths receive TERMINALNO, but only the dealer path limits it to 1..12.
    const qint64 terminal = c.integer(u"TERMINALNO");
    return c.boolean(u"ISPLASIYER") ? salesmanLogin(c, code, digest, terminal) : dealerLogin(c, code, digest, terminal);
}

// The terminal's own row, else the customer's default row (terminal 0).
RecordSet apCariYetkiGetir(ProcContext &c)
{
    // Descending TERMINAL_NO puts the terminal's own row before the default row 0, so the first
    // row holds the terminal's settings when they exist; asking for terminal 0 matches only the
    // default.
    return c.query(QStringLiteral("SELECT SIPARIS_GECME, ARAMA_YAPSIN, HAREKET_GORME, YASLANDIRMA_GORME, POS_KULLANIM,"
                                  " BEKLEMEVRAK_GORME, ENCOKSATAN_GORME, REPXPERT_GORME, RESIM_GOSTER, MUADIL_GOSTER,"
                                  " MIKTAR_GOSTERME FROM TB_CARIYETKI WHERE CARI_KOD=:KOD AND TERMINAL_NO IN (:TERM, 0)"
                                  " ORDER BY TERMINAL_NO DESC"),
        {{QStringLiteral("KOD"), c.str(u"CARIKOD")}, {QStringLiteral("TERM"), c.integer(u"TERMINALNO")}});
}

} // namespace

QString salesmanRestrictionLine(const QString &salesmanCode)
{
    QString quoted = salesmanCode;
    // Single quotes are doubled so the code stays one SQL string literal: O'K becomes 'O''K'.
    quoted.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral(" AND PLASIYER_KODU='") + quoted + u'\'';
}

void registerLoginProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_LoginKontrol"), apLoginKontrol);
    registry.registerProc(QStringLiteral("ap_CariYetkiGetir"), apCariYetkiGetir);
}
