#include "startup/modEncryption.h"

#include "platform/sys/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using modEncryption::EncryptDecrypt;

namespace {

const QString kKey = QStringLiteral("QUILLMOTBANDE");

// Values worked out by hand from the stored-code format: "5B", then per
// character ((code + chain) mod 255) xor key character, two hex digits.
TEST(AccessCodeCipher, EnciphersAsTheStoredCodesAre)
{
    struct Case
    {
        QString text;
        QString stored;
    } cases[] = {
        {QString(), QStringLiteral("5B")},
        {QStringLiteral("A"), QStringLiteral("5BCD")},                 // 65+91=156, ^'Q'(81)=0xCD
        {QStringLiteral("AB"), QStringLiteral("5BCD45")},              // (66+205)%255=16, ^'U'(85)=0x45
        {QString(QChar(0x00F4)), QStringLiteral("5B 1")},              // (244+91)%255=80, ^81=1: blank-padded
        {QStringLiteral("1"), QStringLiteral("5BDD")},                 // a one-character code: 140^81=221
        {QString(QChar(0x00A4)), QStringLiteral("5B51")},              // 164+91=255 wraps to 0, ^81=0x51
        {QString(QChar(0x00FF)), QStringLiteral("5B A")},              // (255+91)%255=91, ^81=10: modulo 255, not 256
        {QStringLiteral("482913"), QStringLiteral("5BDE423D3A2717")},  // a demo nurse's code as the table keeps it
        {QStringLiteral("307755"), QStringLiteral("5BDF45352019 3")},  // a blank inside a stored code
    };
    for (const Case &c : cases)
        EXPECT_EQ(EncryptDecrypt(QStringLiteral("E"), kKey, c.text), c.stored) << c.text.toStdString();
}

TEST(AccessCodeCipher, KeyRepeatsEveryThirteenCharacters)
{
    const QString text = QStringLiteral("ABCDEFGHIJKLMNOP"); // the 14th character takes the key's first again
    const QString enciphered = EncryptDecrypt(QStringLiteral("E"), kKey, text);
    EXPECT_EQ(enciphered.size(), 2 + 2 * text.size());
    EXPECT_EQ(enciphered.left(30), EncryptDecrypt(QStringLiteral("E"), kKey + QLatin1Char('Q'), text.left(14)));
    EXPECT_NE(enciphered.left(30), EncryptDecrypt(QStringLiteral("E"), kKey + QLatin1Char('X'), text.left(14)));
}

TEST(AccessCodeCipher, DeciphersWhatItEnciphers)
{
    QString everyCode;
    for (int code = 1; code <= 254; ++code)
        everyCode += QChar(char16_t(code >= 0x80 && code <= 0x9F ? 0 : code)); // Latin-1 part first
    everyCode.remove(QChar(0));
    everyCode += QStringLiteral("\u20AC\u2019\u0160"); // the Windows-1252 extras: euro, quote, S caron
    for (const QString &text : {QStringLiteral("NURSE1"), QStringLiteral("p@ss w0rd'"), everyCode}) {
        const QString enciphered = EncryptDecrypt(QStringLiteral("E"), kKey, text);
        EXPECT_EQ(EncryptDecrypt(QStringLiteral("D"), kKey, enciphered), text);
    }
}

TEST(AccessCodeCipher, OtherModesAnswerNothing)
{
    for (const QString &mode : {QStringLiteral("e"), QStringLiteral("X"), QString()})
        EXPECT_EQ(EncryptDecrypt(mode, kKey, QStringLiteral("NURSE1")), QString());
}

TEST(AccessCodeCipher, KeyComesFromTheSettingsWithTheHospitalsDefault)
{
    QTemporaryDir dir;
    sys::useSettingsFileForTests(dir.filePath(QStringLiteral("settings.ini")));
    EXPECT_EQ(modEncryption::AccessCodeKey(), kKey);
    EXPECT_EQ(modEncryption::EncipherAccessCode(QStringLiteral(" A ")), QStringLiteral("5BCD"));

    sys::SaveSetting(QStringLiteral("AccessCodeKey"), QStringLiteral("OTHERKEY"));
    EXPECT_EQ(modEncryption::EncipherAccessCode(QStringLiteral("A")),
              EncryptDecrypt(QStringLiteral("E"), QStringLiteral("OTHERKEY"), QStringLiteral("A")));
    sys::useSettingsFileForTests({});
}

} // namespace
