#include "startup/modEncryption.h"

#include "components/clscurrentuser.h"

// The cipher itself lives with the login component, which checks the access
// code at every login; the validation dialogs reach it through this module.

namespace modEncryption {

QString AccessCodeKey()
{
    return clscurrentuser::AccessCodeKey();
}

QString EncryptDecrypt(const QString &mode, const QString &key, const QString &text)
{
    return clscurrentuser::EncryptDecrypt(mode, key, text);
}

QString EncipherAccessCode(const QString &accessCode)
{
    return clscurrentuser::EncipherAccessCode(accessCode);
}

} // namespace modEncryption
