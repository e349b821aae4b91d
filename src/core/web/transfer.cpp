#include "web/transfer.h"

#include <future>

#include "web/cancellation.h"

namespace ondrel {

TransferResult runTransfer(const TransferSettings& settings) {
    std::promise<TransferResult> promise;
    std::future<TransferResult> result = promise.get_future();
    submitTransfer(settings, currentCancellation(),
                   [&promise](TransferResult r) { promise.set_value(std::move(r)); });
    return result.get();
}

TransferResult failedTransfer(TransferFailure failure) {
    TransferResult result;
    result.failure = failure;
    return result;
}

Text headerLine(std::string_view name, std::string_view value) {
    // curl drops a header given as "Name:" and sends "Name;" as a header with an empty value.
    return value.empty() ? Text(name) + ";" : Text(name) + ": " + Text(value);
}

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace ondrel
