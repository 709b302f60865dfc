/*
 * Checks that addresses read from settings go through fromSetting and then allowed. In the cases,
 * web addresses with a host, bare hosts and the program's qrc pages pass, while local files, plain
 * paths, scripts, data, ftp, hostless and empty text are refused.
 */
#include "core/AddressPolicy.h"

#include <gtest/gtest.h>

TEST(AddressPolicy, OnlyWebAndOwnPagesFromSettingsToo)
{
    const struct
    {
        const char *setting;
        bool allowed;
    } cases[] = {
        {"https://www.norsel.example.com/katalog", true},
        {"http://127.0.0.1:8080/Home/IndexNewLite?SiparisOnNo=5", true},
        {"www.norsel.example.com/katalog", true}, // a bare host: a web address
        {"qrc:/katalog/fren.html", true},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false}, // a plain path never becomes a file address
        {"./yerel.html", false},
        {"javascript:alert(document.cookie)", false},
        {"data:text/html,<script>1</script>", false},
        {"ftp://ftp.norsel.example.com/", false},
        {"http:///yalniz-yol", false}, // no host
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AddressPolicy::allowed(AddressPolicy::fromSetting(QString::fromUtf8(c.setting))), c.allowed)
            << c.setting;
    // Surrounding spaces are trimmed and a bare host gains https, which is why the bare-host case
    // counts as a web address.
    EXPECT_EQ(AddressPolicy::fromSetting(QStringLiteral(" www.norsel.example.com/katalog ")).toString(),
        QStringLiteral("https://www.norsel.example.com/katalog"));
}
