#pragma once

// The stored names of the analysis algorithms that a super coefficient, its visual tool and the tool's
// coefficients all compare against.
namespace AlgorithmName {

inline constexpr const wchar_t* kNumbered = L"NumberedAlgorithm";
inline constexpr const wchar_t* kCount = L"CountAlgorithm";
inline constexpr const wchar_t* kAverage = L"AverageAlgorithm";
inline constexpr const wchar_t* kLimit = L"LimitAlgorithm";
inline constexpr const wchar_t* kOffsetYield = L"OffsetYieldAlgorithm";
inline constexpr const wchar_t* kEnvelope = L"EnvelopeAlgorithm";
inline constexpr const wchar_t* kSlopeFit = L"SlopeFitAlgorithm";
inline constexpr const wchar_t* kSlopeAuto = L"SlopeAutoAlgorithm";
inline constexpr const wchar_t* kSlopeTangent = L"SlopeTangentAlgorithm";
inline constexpr const wchar_t* kSlopeTwoPoint = L"SlopeTwoPointAlgorithm";

} // namespace AlgorithmName
