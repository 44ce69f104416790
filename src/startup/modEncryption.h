#pragma once

// The access-code cipher, as the validation dialogs call it. The hospital's
// employee tables keep every access code enciphered this way, so the output
// format and the key are part of the data shared with the hospital's other
// programs (see clscurrentuser, which implements it).

#include <QString>

namespace modEncryption {

/// The key the access codes are enciphered with. It is read from the
/// settings store ("AccessCodeKey") so that an installation can keep its own;
/// the default is the key the hospital's shared tables were written with.
QString AccessCodeKey();

/// Mode "E" enciphers `text` with `key`, mode "D" deciphers it; any other
/// mode answers the empty text. Characters are taken in the Windows-1252 code
/// page, as the stored codes were written; a character outside it counts as "?".
QString EncryptDecrypt(const QString &mode, const QString &key, const QString &text);

/// The stored form of an access code typed at a login or a re-validation:
/// the trimmed code enciphered with AccessCodeKey(), trimmed.
QString EncipherAccessCode(const QString &accessCode);

} // namespace modEncryption
