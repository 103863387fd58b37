// SPDX-License-Identifier: GPL-3.0-or-later
// Which texts are connection strings, and that a password in any of
// libpq's forms never shows.
#include "location.h"

#include <gtest/gtest.h>

using namespace tresarchive;

TEST(PgLocation, ConnectionStringOrPath)
{
    for (const char* s : {"postgresql://anna@db.example/archiv", "postgres://db/archiv", "host=db dbname=archiv",
                          "service=tresmon", "  dbname = archiv"})
        EXPECT_TRUE(IsConnectionString(s)) << s;
    for (const char* s :
         {"/home/anna/archiv.gpkg", "archiv.gpkg", "daten/a=b.gpkg", "/srv/x=1/archiv.gpkg", "./a=b.gpkg"})
        EXPECT_FALSE(IsConnectionString(s)) << s;
}

TEST(PgLocation, PasswordMasked)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"postgresql://anna:geheim@db.example:5432/archiv", "postgresql://anna:***@db.example:5432/archiv"},
        {"postgresql://anna:ge@heim@db/archiv", "postgresql://anna:***@db/archiv"},
        {"postgresql://anna:ge?heim@db/archiv", "postgresql://anna:***@db/archiv"},
        {"postgresql://anna@db/archiv?sslmode=require&password=geheim",
         "postgresql://anna@db/archiv?sslmode=require&password=***"},
        {"postgresql://db/archiv?pass%77ord=geheim", "postgresql://db/archiv?pass%77ord=***"},
        {"host=db password=geheim dbname=archiv", "host=db password=*** dbname=archiv"},
        {"host=db password='a b\\' c' dbname=archiv", "host=db password=*** dbname=archiv"},
        {"host=db password=ge'h\\ eim dbname=archiv", "host=db password=*** dbname=archiv"},
        {"host=db PASSWORD = geheim", "host=db PASSWORD = ***"},
        {"service=tresmon", "service=tresmon"},
        {"postgresql://anna@db/archiv", "postgresql://anna@db/archiv"},
        {"/srv/pass:wort@x/archiv.gpkg", "/srv/pass:wort@x/archiv.gpkg"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(MaskedLocation(in), out) << in;
}
