#pragma once
#include <functional>

#include "exchanges/device_session.h"

namespace karvelon {

// The framer's custom start handler (`ComDataPacket1CustomStart`): it sees the raw buffer
// before every start search. During the connection probe it recognises a controller that
// talks a format this program does not know and restarts it; in the loader and device-version
// dialogues it mirrors the buffer into the hidden terminal log. It never moves the start.
class ForeignFormatWatch {
public:
    // The first bytes of a foreign-format message ("йуй#" in Windows-1251).
    static constexpr BytesView kForeignSignature{"\xE9\xF3\xE9\x23", 4};

    explicit ForeignFormatWatch(DeviceSession& session);
    ~ForeignFormatWatch();
    ForeignFormatWatch(const ForeignFormatWatch&) = delete;
    ForeignFormatWatch& operator=(const ForeignFormatWatch&) = delete;

    // The hidden terminal log (`Memo_Terminal`) as the loader and version dialogues leave it.
    Bytes Memo_Terminal;
    // The loader's configuration read takes the raw buffer (mode 95).
    std::function<void(const Bytes& buffer)> loaderConfigRead;

    void ComDataPacket1CustomStart(const Bytes& buffer, int& position);

private:
    void restartForeignDevice();

    DeviceSession& s_;
};

}  // namespace karvelon
