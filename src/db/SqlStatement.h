#pragma once

#include <vector>

// A statement the client sends, kept as a named constant in its subsystem's
// statement file and registered in one list, so a test can prepare every one
// of them against the embedded schema.
struct SqlStatement
{
    const char *name;
    const char *text;
    int timeoutSec = 0; // 0: the connection's default
};

class StatementRegistry
{
public:
    static bool add(const SqlStatement *s)
    {
        list().push_back(s);
        return true;
    }
    static const std::vector<const SqlStatement *> &all() { return list(); }

private:
    static std::vector<const SqlStatement *> &list()
    {
        static std::vector<const SqlStatement *> l;
        return l;
    }
};

// BAYI_SQL(Name, "text") / BAYI_SQL_T(Name, "text", seconds): defines and registers a statement.
#define BAYI_SQL(Name, Text)                                                                                           \
    inline const SqlStatement Name {#Name, Text, 0};                                                                   \
    inline const bool Name##_registered = StatementRegistry::add(&Name);
#define BAYI_SQL_T(Name, Text, Timeout)                                                                                \
    inline const SqlStatement Name {#Name, Text, Timeout};                                                             \
    inline const bool Name##_registered = StatementRegistry::add(&Name);
