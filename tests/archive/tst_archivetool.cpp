// SPDX-License-Identifier: GPL-3.0-or-later
#include "../export/toolrun.h"
#include "archivefactory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string Tool() { return std::string(TRESMON_TOOL) + " archive "; }

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// init makes an archive once, says so the second time without a change,
// and refuses a file of something else, leaving it as it was.
TEST(ArchiveTool, InitOnceAndRefusesOtherFiles)
{
    std::string why;
    const std::string archive = FreshArchiveLocation(EBackEnd::Sqlite, why);
    SRun r = Shell(Tool() + "init " + Quoted(archive));
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string made = Bytes(archive);
    r = Shell(Tool() + "init " + Quoted(archive));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ist bereits ein Tresmon-Archiv"), std::string::npos) << r.out;
    EXPECT_EQ(Bytes(archive), made);

    const std::string other = FreshArchiveLocation(EBackEnd::Sqlite, why);
    std::ofstream(other) << "Strecke;Messwert\n";
    r = Shell(Tool() + "init " + Quoted(other));
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(other + "“ ist keine SQLite-Datenbank"), std::string::npos) << r.out;
    EXPECT_EQ(Bytes(other), "Strecke;Messwert\n");

    r = Shell(Tool() + "init 'postgresql://ich:geheim@nirgends/db'");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out.find("geheim"), std::string::npos) << r.out;
    EXPECT_EQ(Shell(Tool() + "init").status, 1);
}
