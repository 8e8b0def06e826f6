// Byte layout of a list file: a signature, seven 16-bit words, the heading, a
// reserved block and the table index, then the guest, reserve and meal records.
#pragma once

#include "model/ListState.h"

#include <cstddef>
#include <string_view>

namespace corv::listfile {

inline constexpr std::string_view kSignature = "Corvelantine  v1.00";
inline constexpr size_t kSignatureSize = 19;

inline constexpr size_t kGuestCountOffset = 19;
inline constexpr size_t kReserveCountOffset = 21;
inline constexpr size_t kMealCountOffset = 23;
inline constexpr size_t kWithoutTableOffset = 25;
inline constexpr size_t kWithoutMealOffset = 27;
inline constexpr size_t kWithMealOffset = 29;
inline constexpr size_t kTablesInUseOffset = 31;
inline constexpr size_t kHeadingOffset = 33;
inline constexpr size_t kReservedOffset = 73;
inline constexpr size_t kReservedSize = 50;
inline constexpr size_t kTableIndexOffset = 123;
inline constexpr size_t kTableRecordSize = 2 * (kTableCapacity + 1);
inline constexpr size_t kRecordsOffset = kTableIndexOffset + kTableRecords * kTableRecordSize; // 10323

inline constexpr size_t kGuestRecordSize = 58;
inline constexpr size_t kReserveRecordSize = 30;
inline constexpr size_t kMealRecordSize = 25;

// The largest file a reader ever needs to look at: every count at its limit.
inline constexpr size_t kMaxFileSize =
    kRecordsOffset + kGuestRecordSize * kMaxGuests + kReserveRecordSize * kMaxReserves + kMealRecordSize * kMaxMeals;

static_assert(kSignature.size() == kSignatureSize);
static_assert(kHeadingOffset + kHeadingWidth == kReservedOffset);
static_assert(kReservedOffset + kReservedSize == kTableIndexOffset);
static_assert(kRecordsOffset == 10323);

} // namespace corv::listfile
