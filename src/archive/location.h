// SPDX-License-Identifier: GPL-3.0-or-later
// Where an archive lives: a path to a SQLite file, or a libpq connection
// string. Passwords stay where libpq keeps them; one that a connection
// string carries is never shown.
#pragma once

#include <string>

namespace tresarchive {

// A libpq connection string ("postgresql://…", "postgres://…", or
// key=value pairs such as "host=… dbname=…" or "service=NAME"); anything
// else is a path.
bool IsConnectionString(const std::string& location);

// The location as messages and logs show it: a password in a URI
// ("postgresql://user:secret@host/db"), in its query ("?password=secret")
// or in key=value form ("password=secret", "password='a b'") becomes
// "***". Paths come back unchanged.
std::string MaskedLocation(const std::string& location);

// Whether a command-line word names an archive rather than a survey or a
// survey's number: a connection string, a path ending in .gpkg, .sqlite,
// .sqlite3 or .db, or an existing SQLite file.
bool NamesArchive(const std::string& word);

// $XDG_DATA_HOME/Norvaken/Tresmon/archiv.gpkg, with ~/.local/share when
// XDG_DATA_HOME is unset or not absolute. Empty when neither it nor HOME
// is set.
std::string DefaultArchivePath();

} // namespace tresarchive
