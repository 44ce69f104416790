#include "support/HelperProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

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

void helperReadyAndWaitForStart(const QString &startFile)
{
    std::printf("ready\n");
    std::fflush(stdout);
    while (!QFile::exists(startFile))
        QThread::msleep(2);
}

std::vector<HelperRun> runTogether(const char *name, int count, const QProcessEnvironment &environment,
                                   const QString &startFile, int timeoutMs)
{
    std::vector<std::unique_ptr<QProcess>> helpers;
    std::vector<HelperRun> runs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto helper = std::make_unique<QProcess>();
        helper->setProcessEnvironment(environment);
        helper->setProcessChannelMode(QProcess::MergedChannels);
        helper->start(QCoreApplication::applicationFilePath(), helperArguments(name));
        EXPECT_TRUE(helper->waitForStarted());
        helpers.push_back(std::move(helper));
    }
    // All ready before any starts, so that their work really meets.
    for (size_t i = 0; i < helpers.size(); ++i) {
        QByteArray &output = runs[i].output;
        while (!output.contains("ready\n") && helpers[i]->waitForReadyRead(30000))
            output += helpers[i]->readAll();
        EXPECT_TRUE(output.contains("ready\n")) << output.constData();
    }
    QFile start(startFile);
    EXPECT_TRUE(start.open(QIODevice::WriteOnly));
    start.close();
    for (size_t i = 0; i < helpers.size(); ++i) {
        EXPECT_TRUE(helpers[i]->waitForFinished(timeoutMs));
        runs[i].output += helpers[i]->readAll();
        runs[i].exitCode = helpers[i]->exitCode();
    }
    return runs;
}

} // namespace testsupport
