#pragma once

#include <QStringList>
#include <string>

// The engine answers a request it could not carry out with an error
// element in its reply (element "error", attribute "message"). This reads
// those messages, so that a failure the user caused is shown to the user
// rather than left in the engine's command-line panel.
class ReplyErrors {
public:
    // The messages of every error element, in document order; none when the
    // reply holds no error or is not XML.
    static QStringList messages(const std::wstring &reply);
};
