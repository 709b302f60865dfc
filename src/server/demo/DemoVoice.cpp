// Demo data of the distributor's voice beyond the basic messages: pictures
// outside their period, the second periodic message, more scrolling texts.

#include "server/demo/DemoData.h"
#include "server/demo/DemoGenerator.h"
#include "server/demo/DemoPictures.h"
#include "server/demo/DemoSql.h"

namespace Demo {

void Generator::voice()
{
    // Each Insert below lives in its own block, so its statement is finalized before commit()
    // runs.
    begin();
    const std::string from = at(10, 8, 0);
    const std::string until = day(-3650);
    {
        Insert banner(m_db,
            "INSERT INTO TB_BANNER (KONUM, RESIM, ARAMATEXT, MARKA, LINK, ISLINK, BASLAMA_ZAMANI,"
            " BITIS_ZAMANI) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // starts next month: not shown yet
        banner.row("R",
            bannerPicture(240, 120, QStringLiteral("BAHAR KAMPANYASI"), QStringLiteral("YAKINDA"), 100, Shape::Fan),
            "KLIMA", "", "", "A", day(-30), day(-60));
        // The "A" rows leave LINK empty, while the "W" row below carries the site address in LINK.
        Insert footer(m_db,
            "INSERT INTO TB_FOOTER (RESIM, ARAMATEXT, MARKA, LINK, ISLINK, BASLAMA_ZAMANI, BITIS_ZAMANI)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)");
        // ended last month
        footer.row(bannerPicture(180, 60, QStringLiteral("FUAR"), QStringLiteral("SONA ERDİ"), 330, Shape::Box), "",
            "", "", "A", at(90, 8, 0), at(30, 23, 59));
        // a footer picture that opens the distributor's site
        footer.row(bannerPicture(180, 60, QStringLiteral("NORSEL"), QStringLiteral("WEB SİTEMİZ"), 210, Shape::Box), "",
            "", "https://www.norsel.example.com/", "W", from, until);
    }
    {
        // AKTIF is fixed at 1 in the SQL, so the ended campaign differs from the current ones only
        // by its dates and TEKRAR_GUN.
        Insert msg(m_db,
            "INSERT INTO TB_REKLAM (TIP, YERI, BASLIK, ACIKLAMA, RESIM, HEDEF, CARI_KOD, PLASIYER_KODU,"
            " TEKRAR_GUN, BASLAMA_ZAMANI, BITIS_ZAMANI, AKTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
        // The "R" message carries a picture, and the "M" rows pass a null QByteArray, which Insert
        // binds as NULL.
        msg.row("R", "2", "Akü kampanyası", "Akülerde peşin fiyatına 3 taksit.",
            messagePicture(QStringLiteral("AKÜ KAMPANYASI"),
                {QStringLiteral("PEŞİN FİYATINA"), QStringLiteral("3 TAKSİT"), QStringLiteral("AY SONUNA KADAR")}, 40),
            "B", "", "", 1, from, until);
        // The collection note repeats with TEKRAR_GUN 1 like the campaign above, and the ended
        // message below has 0.
        msg.row("M", "2", "Tahsilat", "Ay sonu tahsilat listenizi 'Tahsilat Listesi' sekmesinden izleyebilirsiniz.",
            QByteArray(), "P", "", "", 1, from, until);
        // an old campaign, over
        msg.row("M", "P", "Eski kampanya", "Bu kampanya sona erdi.", QByteArray(), "T", "", "", 0, at(60, 8, 0),
            at(30, 23, 59));
    }
    {
        Insert text(m_db,
            "INSERT INTO TB_YURUYENYAZI (yazi, sure, HEDEF, CARI_KOD, PLASIYER_KODU, BASLAMA_ZAMANI,"
            " BITIS_ZAMANI) VALUES (?, ?, ?, '', '', ?, ?)");
        // The quotes inside the text need no escaping because the text is bound as a parameter.
        text.row("İstek ve önerilerinizi araç çubuğundaki 'İstek Öneri' düğmesiyle bize iletebilirsiniz.", 20, "T",
            from, until);
        text.row("Geçen ayın kampanyası sona erdi.", 20, "T", at(60, 8, 0), at(30, 23, 59));
    }
    commit();
}

} // namespace Demo
