// The texts of the Size and Modified columns, as French users read them.
#pragma once

#include <QString>
#include <cstdint>

namespace platform::filelist {

// "0 octet", "1 octet", "512 octets", "12 Ko", "3,4 Mo", "1,5 Go"...
QString SizeText(std::int64_t bytes);
// Local time as dd/MM/yyyy HH:mm.
QString ModifiedText(std::int64_t secondsSinceEpoch);

}  // namespace platform::filelist
