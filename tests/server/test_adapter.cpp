/*
 * Checks the statement adapter, which turns T-SQL texts into statements the embedded server can
 * run. Each test builds a fresh adapter that knows four text columns and feeds it input texts.
 * Plain rewrites are compared through adapted. Procedure texts are flattened by described into a
 * readable CALL line and compared the same way. Constructs the adapter cannot rewrite must throw a
 * DbError whose message names the construct. The known text columns are what let the adapter treat
 * some '+' signs as string concatenation, as the '+' cases in the first table show.
 */
#include "ServerTestUtil.h"
#include "server/StatementAdapter.h"

#include "db/DbError.h"

#include <gtest/gtest.h>

namespace {

// The adapter knows exactly these four names as text columns, so CARI_KOD + CARI_ISIM becomes ||.
// In the table below SUBE_KODU + 1 still stays '+', so a numeric operand keeps the sign numeric
// even next to a text column.
StatementAdapter makeAdapter()
{
    StatementAdapter a;
    // fromLatin1 is enough here because the column names are plain ASCII.
    for (const char *c : {"CARI_KOD", "CARI_ISIM", "SUBE_KODU", "STOK_KODU"})
        a.addTextColumn(QString::fromLatin1(c));
    return a;
}

// Uses EXPECT_EQ rather than ASSERT, so a text wrongly taken as a procedure call is recorded
// without stopping the table loop. The caller's string comparison then still runs on s.sql.
QString adapted(const QString &sql)
{
    // A new adapter for each call, so no state carries over from one case to the next.
    const AdaptedStatement s = makeAdapter().adapt(sql);
    EXPECT_EQ(s.kind, AdaptedStatement::Kind::Sql) << sql.toStdString();
    return s.sql;
}

// "CALL name(param=source, ...)" for comparing procedure calls in a table
QString described(const QString &sql)
{
    const AdaptedStatement s = makeAdapter().adapt(sql);
    // Texts that are not calls come back with an "SQL: " prefix, so one expected-output column can
    // hold both forms.
    if (s.kind != AdaptedStatement::Kind::Procedure)
        return QStringLiteral("SQL: ") + s.sql;
    QStringList args;
    for (const ProcArg &a : s.call.args) {
        // An argument bound to a parameter shows as :name. Otherwise the literal value is quoted
        // through toString, so -5 prints as '-5'. A null value prints as NULL. Positional
        // arguments have an empty name, which gives "='lit'".
        QString v = a.param.isEmpty() ? (a.value.isNull() ? QStringLiteral("NULL") : u'\'' + a.value.toString() + u'\'')
                                      : u':' + a.param;
        // Output arguments get an " OUTPUT" suffix, matching the source text's OUTPUT keyword.
        args << a.name + u'=' + v + (a.output ? QStringLiteral(" OUTPUT") : QString());
    }
    return QStringLiteral("CALL %1(%2)").arg(s.call.name, args.join(QStringLiteral(", ")));
}

// Both fields are UTF-16 literals, so the Turkish letters in the tables need no encoding step;
// they are turned into QString with fromUtf16 at the point of use.
struct Case
{
    const char16_t *in;
    const char16_t *out;
};

} // namespace

// Each row is one rewrite rule. Some rows show where it applies and where it must not. TOP n moves
// to a LIMIT at the end of its own SELECT, even inside a subquery before the closing parenthesis,
// and before a trailing ';' or comment. CAST to NVARCHAR(MAX) drops (MAX). [dbo].[T] loses its
// schema part. A doubled ]] inside brackets stands for one ']'. The N prefix goes from N''
// literals, but a column named N stays.
TEST(StatementAdapter, RewritesEveryConstruct)
{
    const Case cases[] = {
        // plain SQL passes unchanged
        {u"select * from VW_CARI where cari_kod=:cari_kod", u"select * from VW_CARI where cari_kod=:cari_kod"},
        // GETDATE() is a registered function
        {u"UPDATE TB_REKLAMDETAY SET GOSTERIM_ZAMANI = GETDATE() WHERE REKLAM_ID=:REKLAM_ID",
            u"UPDATE TB_REKLAMDETAY SET GOSTERIM_ZAMANI = GETDATE() WHERE REKLAM_ID=:REKLAM_ID"},
        {u"SELECT CURRENT_TIMESTAMP", u"SELECT GETDATE()"},
        // ISNULL(
        {u"SELECT ISNULL(MARKA,'''')<>'''' FROM T", u"SELECT IFNULL(MARKA,'''')<>'''' FROM T"},
        {u"select isnull (a, 0) from t", u"select IFNULL (a, 0) from t"},
        // DATEADD / DATEDIFF with bare dateparts
        {u"SELECT Count(*) FROM TB_BANNER WHERE BASLAMA_ZAMANI <=GETDATE() \nAND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE())) AND KONUM =:KONUM",
            u"SELECT Count(*) FROM TB_BANNER WHERE BASLAMA_ZAMANI <=GETDATE() \nAND BITIS_ZAMANI>=DATEADD('dd', 0, DATEDIFF('dd', 0, GETDATE())) AND KONUM =:KONUM"},
        {u"SELECT DATEADD(MONTH, -1, :D), DATEDIFF(hh, a, b), DATEPART(wk, c) FROM t",
            u"SELECT DATEADD('month', -1, :D), DATEDIFF('hh', a, b), DATEPART('wk', c) FROM t"},
        // table hints
        {u"SELECT STHAR_SIPNUM FROM TBLSTHAR WITH(NOLOCK) WHERE STHAR_FTIRSIP='3'",
            u"SELECT STHAR_SIPNUM FROM TBLSTHAR WHERE STHAR_FTIRSIP='3'"},
        {u"FROM VW_LISTE,TBLSTHAR WITH (NOLOCK) \nWHERE x=1", u"FROM VW_LISTE,TBLSTHAR \nWHERE x=1"},
        {u"SELECT a FROM t (NOLOCK) WHERE b=1", u"SELECT a FROM t WHERE b=1"},
        // dbo.
        {u"SELECT dbo.af_EBelge(FATIRS_NO,TB_CARISABIT.CARI_KOD) as EBELGEMI,dbo.TBLFATUIRS.GENELTOPLAM - dbo.TBLFATUIRS.KDV AS ARATOPLAM FROM TBLFATUIRS",
            u"SELECT af_EBelge(FATIRS_NO,TB_CARISABIT.CARI_KOD) as EBELGEMI,TBLFATUIRS.GENELTOPLAM - TBLFATUIRS.KDV AS ARATOPLAM FROM TBLFATUIRS"},
        {u" and dbo.af_EngChange(cari_isim,'') LIKE dbo.af_EngChange('%ŞAFT%','')",
            u" and af_EngChange(cari_isim,'') LIKE af_EngChange('%ŞAFT%','')"},
        // master.sys views
        {u"SELECT CARI_KOD\tfrom master.sys.dm_exec_connections\ninner join master.sys.sysprocesses on (spid = session_id)",
            u"SELECT CARI_KOD\tfrom sys_dm_exec_connections\ninner join sys_sysprocesses on (spid = session_id)"},
        // RIGHT( / LEFT(, but not LEFT JOIN
        {u"SELECT UPPER(RIGHT(DOSYAADI,3)) AS UZANTI,BILGI FROM TBLEVRAK  WHERE KOD=:KOD",
            u"SELECT UPPER(bayi_right(DOSYAADI,3)) AS UZANTI,BILGI FROM TBLEVRAK  WHERE KOD=:KOD"},
        {u"SELECT LEFT(a, 2) FROM x LEFT JOIN y ON x.k=y.k RIGHT OUTER JOIN z ON 1=1",
            u"SELECT bayi_left(a, 2) FROM x LEFT JOIN y ON x.k=y.k RIGHT OUTER JOIN z ON 1=1"},
        // '+' on strings
        {u"AND CARI_KOD + CARI_ISIM LIKE '%ABC%'", u"AND CARI_KOD || CARI_ISIM LIKE '%ABC%'"},
        {u"SELECT 'Sipariş: ' + :NO + '.'", u"SELECT 'Sipariş: ' || :NO || '.'"},
        {u"SELECT CAST(SIRA AS VARCHAR(10)) + '-' + CAST(ID AS NVARCHAR(MAX)) FROM t",
            u"SELECT CAST(SIRA AS VARCHAR(10)) || '-' || CAST(ID AS NVARCHAR) FROM t"},
        {u"SELECT (t.CARI_KOD + '.') + x, RTRIM(a)+b FROM t", u"SELECT (t.CARI_KOD || '.') || x, RTRIM(a)||b FROM t"},
        {u"SELECT ISNULL(ADI,'') + ' ' + ISNULL(SOYADI,'') FROM t",
            u"SELECT IFNULL(ADI,'') || ' ' || IFNULL(SOYADI,'') FROM t"},
        {u"SELECT CASE WHEN a=1 THEN 'E' ELSE 'H' END + x FROM t",
            u"SELECT CASE WHEN a=1 THEN 'E' ELSE 'H' END || x FROM t"},
        // '+' on numbers stays numeric
        {u"SELECT STHAR_GCMIK + FIRMA_DOVTUT, BAKIYE + :X, a+1 FROM t",
            u"SELECT STHAR_GCMIK + FIRMA_DOVTUT, BAKIYE + :X, a+1 FROM t"},
        {u"SELECT SUBE_KODU + 1, +2, -1 + b FROM t", u"SELECT SUBE_KODU + 1, +2, -1 + b FROM t"},
        {u"SELECT SUM(a) + COUNT(*) FROM t", u"SELECT SUM(a) + COUNT(*) FROM t"},
        // TOP n -> LIMIT n
        {u"SELECT TOP 10 STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_KODU",
            u"SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_KODU LIMIT 10"},
        {u"SELECT DISTINCT TOP (5) a FROM t;", u"SELECT DISTINCT a FROM t LIMIT 5;"},
        {u"SELECT a FROM t WHERE k IN (SELECT TOP 1 k FROM u ORDER BY d DESC) AND b=1",
            u"SELECT a FROM t WHERE k IN (SELECT k FROM u ORDER BY d DESC LIMIT 1) AND b=1"},
        {u"SELECT TOP :N a FROM t -- sonuncular", u"SELECT a FROM t LIMIT :N -- sonuncular"},
        // CAST types
        {u"SELECT CAST(CASE WHEN a='E' THEN 1 ELSE 0 END AS BIT) AS X, CAST(b AS VARCHAR(20)) FROM t",
            u"SELECT CAST(CASE WHEN a='E' THEN 1 ELSE 0 END AS BIT) AS X, CAST(b AS VARCHAR(20)) FROM t"},
        {u"SELECT CAST(:D AS DATETIME), CAST(x AS date) FROM t", u"SELECT bayi_datetime(:D), bayi_date(x) FROM t"},
        // quoted identifiers and N'' literals
        {u"SELECT [Stok Kodu], [x]]y] FROM [dbo].[T]", u"SELECT \"Stok Kodu\", \"x]y\" FROM \"T\""},
        {u"SELECT N FROM t WHERE ADI = N'Şaft' AND B='it''s'", u"SELECT N FROM t WHERE ADI = 'Şaft' AND B='it''s'"},
        // nothing inside literals, quoted names or comments is touched
        {u"SELECT 'ISNULL( dbo. + TOP 1' AS x, \"dbo.y\" -- GETDATE() dbo.x\nFROM t /* WITH (NOLOCK) CONVERT( */",
            u"SELECT 'ISNULL( dbo. + TOP 1' AS x, \"dbo.y\" -- GETDATE() dbo.x\nFROM t /* WITH (NOLOCK) CONVERT( */"},
        // LIKE with Turkish letters is left to the collation-aware like()
        {u"SELECT * FROM TBLSIPAMAS WHERE FATIRS_NO LIKE :ENTEGRENO OR ADI LIKE '%şaft%'",
            u"SELECT * FROM TBLSIPAMAS WHERE FATIRS_NO LIKE :ENTEGRENO OR ADI LIKE '%şaft%'"},
    };
    // EXPECT_EQ keeps looping after a mismatch, so one run reports every failing row together with
    // its input.
    for (const Case &c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(adapted(in), QString::fromUtf16(c.out)) << "input: " << in.toStdString();
    }
}

// One full panel query that needs several rewrites at once: dbo. is dropped, '+' becomes ||, and
// the master.sys views are renamed. SUBSTRING, PATINDEX and DB_NAME pass through unchanged. The
// OnlineFilterListsConnectedCustomers test runs this same text against a file database, so the
// server resolves those names.
TEST(StatementAdapter, QuickCustomerPanelWithOnlineFilter)
{
    const QString in = QStringLiteral(
        "SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE,dbo.af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) as GECIKME from VW_CARIBAKIYE WHERE 1=1\n"
        "AND CARI_KOD + CARI_ISIM LIKE '%AB%'\n"
        "AND CARI_KOD IN (SELECT CARI_KOD\tfrom master.sys.dm_exec_connections\n"
        "inner join master.sys.sysprocesses on (spid = session_id)\n"
        "INNER JOIN TB_CARISABIT ON (SUBSTRING(program_name,0,PATINDEX ('%.t%',program_name)) = TB_CARISABIT.CARI_KOD)\n"
        "AND DB_NAME(dbid)=:DBFILTER AND\tdbid>0  AND program_name <> '' AND program_name LIKE '%.t%')\n"
        "ORDER BY CARI_KOD");
    const QString out = QStringLiteral(
        "SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE,af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) as GECIKME from VW_CARIBAKIYE WHERE 1=1\n"
        "AND CARI_KOD || CARI_ISIM LIKE '%AB%'\n"
        "AND CARI_KOD IN (SELECT CARI_KOD\tfrom sys_dm_exec_connections\n"
        "inner join sys_sysprocesses on (spid = session_id)\n"
        "INNER JOIN TB_CARISABIT ON (SUBSTRING(program_name,0,PATINDEX ('%.t%',program_name)) = TB_CARISABIT.CARI_KOD)\n"
        "AND DB_NAME(dbid)=:DBFILTER AND\tdbid>0  AND program_name <> '' AND program_name LIKE '%.t%')\n"
        "ORDER BY CARI_KOD");
    EXPECT_EQ(adapted(in), out);
}

TEST(StatementAdapter, ProcedureTextsBecomeCalls)
{
    // The call forms accepted are EXEC, exec, EXECUTE and a bare procedure name. A dbo. prefix and
    // square brackets come off the name. A trailing ';' is ignored. "@A = :B" names the argument A
    // and binds it to B. Positional literals keep an empty name. A SELECT whose first column
    // merely starts with ap_ is still SQL.
    const Case cases[] = {
        {u"EXEC ap_CariYetkiGetir :CARIKOD,:TERMINALNO",
            u"CALL ap_CariYetkiGetir(CARIKOD=:CARIKOD, TERMINALNO=:TERMINALNO)"},
        {u"exec ap_GetStokOEM :KOD", u"CALL ap_GetStokOEM(KOD=:KOD)"},
        {u"ap_AramaSorgulama :PLAKODU,:BASTARIH,:BITTARIH",
            u"CALL ap_AramaSorgulama(PLAKODU=:PLAKODU, BASTARIH=:BASTARIH, BITTARIH=:BITTARIH)"},
        {u"EXEC ap_PlasiyerBildirim", u"CALL ap_PlasiyerBildirim()"},
        {u"  EXECUTE dbo.[ap_X] @A = :B, N'lit', -5, NULL, @O = :O OUTPUT;",
            u"CALL ap_X(A=:B, ='lit', ='-5', =NULL, O=:O OUTPUT)"},
        // an ordinary statement that starts with a name is not a call
        {u"SELECT ap_x FROM t", u"SQL: SELECT ap_x FROM t"},
    };
    for (const Case &c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(described(in), QString::fromUtf16(c.out)) << "input: " << in.toStdString();
    }
    // Two parameters without a comma between them are not split into two arguments; the text is
    // refused with DbError.
    EXPECT_THROW(makeAdapter().adapt(QStringLiteral("EXEC ap_X :A :B")), DbError);
}

// Constructs without a rewrite are refused, and the message is a fixed prefix followed by the
// construct's name. TOP is refused together with PERCENT or a UNION, although TOP inside a
// subquery is rewritten above. DATEADD is refused with an unknown datepart such as xx, although
// dd, hh, wk and MONTH pass. @b variables are refused, while :name parameters are bound.
TEST(StatementAdapter, TSqlOnlyConstructsAreNamed)
{
    const Case cases[] = {
        {u"SELECT * FROM a CROSS APPLY f(a.x)", u"CROSS APPLY"},
        {u"SELECT * FROM a OUTER APPLY (SELECT 1 AS k) b", u"OUTER APPLY"},
        {u"SELECT * FROM t PIVOT (SUM(x) FOR y IN ([a])) p", u"PIVOT"},
        {u"MERGE INTO t USING u ON t.k = u.k WHEN MATCHED THEN DELETE;", u"MERGE"},
        {u"INSERT INTO t (a) VALUES (1); SELECT @@IDENTITY", u"@@IDENTITY"},
        {u"SELECT SCOPE_IDENTITY()", u"SCOPE_IDENTITY()"},
        {u"SELECT CONVERT(VARCHAR(10), GETDATE(), 104)", u"CONVERT"},
        {u"SELECT TOP 10 PERCENT a FROM t", u"TOP ... PERCENT"},
        {u"SELECT TOP 1 a FROM t UNION SELECT b FROM u", u"TOP ... UNION"},
        {u"SELECT name FROM master.sys.databases", u"master.sys.databases"},
        {u"SELECT DATEADD(xx, 1, GETDATE())", u"DATEADD(xx"},
        {u"SELECT a FROM t WHERE b = @b", u"@b"},
        {u"DECLARE @x INT", u"DECLARE"},
        {u"SET NOCOUNT ON", u"SET NOCOUNT"},
        {u"SELECT a FROM t FOR XML PATH('')", u"FOR XML"},
    };
    for (const Case &c : cases) {
        const QString in = QString::fromUtf16(c.in);
        // A try/catch replaces EXPECT_THROW so the exact message can be compared. ADD_FAILURE lets
        // the loop go on to the next construct.
        try {
            makeAdapter().adapt(in);
            ADD_FAILURE() << "no error for " << in.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Desteklenmeyen SQL yapısı: ") + QString::fromUtf16(c.out))
                << in.toStdString();
        }
    }
}
