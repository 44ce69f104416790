#include "support/HelperProcess.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace testsupport {

namespace {

const char kOption[] = "--station-helper=";

std::map<std::string, HelperBody> &helpers()
{
    static std::map<std::string, HelperBody> registered;
    return registered;
}

} // namespace

bool registerHelper(const char *name, HelperBody body)
{
    helpers()[name] = body;
    return true;
}

QStringList helperArguments(const char *name)
{
    return {QString::fromLatin1(kOption) + QString::fromLatin1(name)};
}

bool runRequestedHelper(int argc, char **argv, int &exitCode)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, sizeof kOption - 1) != 0)
            continue;
        const std::string name = argv[i] + sizeof kOption - 1;
        const auto helper = helpers().find(name);
        if (helper == helpers().end()) {
            std::fprintf(stderr, "no helper named %s in this test program\n", name.c_str());
            exitCode = 2;
        } else {
            exitCode = helper->second();
        }
        return true;
    }
    return false;
}

} // namespace testsupport
