#pragma once

#include "WatchedValues.h"
#include "ZendalDataGuid.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataSerialized.h"
#include "ZendalDataUnicodeString.h"

#include <string>

// One named value of a settings record, held as wide text, with what the settings pages need to edit it:
// the field kind, the choice list, the length and kind of text. It saves itself as one element named by
// its key, writing only what differs from the defaults.
class ZendalDataUnicodeStringByCoalition : public ZendalDataUnicodeString, public ZendalDataSerialized {
public:
    static constexpr std::int32_t kDefaultMaxLen = 500;
    static constexpr std::int32_t kDefaultTextType = 2;

    // Made to be read from XML: kind 1, maxLen and textType 0.
    ZendalDataUnicodeStringByCoalition();
    ZendalDataUnicodeStringByCoalition(const std::wstring& key, const std::wstring& defaultText,
                                       std::int32_t kind);
    ZendalDataUnicodeStringByCoalition(const std::wstring& key, const std::wstring& defaultText,
                                       std::int32_t kind, const std::wstring& listId);
    ZendalDataUnicodeStringByCoalition(const std::wstring& key, const std::wstring& defaultText,
                                       std::int32_t kind, const ZendalDataNumber4& maxLen,
                                       std::int32_t textType, std::int32_t coefficientLoadType);

    ZendalDataUnicodeStringByCoalition(const ZendalDataUnicodeStringByCoalition&) = default;
    // Takes everything of the other field and counts as a write of the value; the texts it already holds
    // are left as they are (a coefficient copied again holds mostly the same ones).
    ZendalDataUnicodeStringByCoalition& operator=(const ZendalDataUnicodeStringByCoalition& other);

    bool validate() override { return true; }
    std::wstring typeName() const override { return L"string"; }

    // Every write of the value; a watched field moves WatchedValues as it changes.
    void fromBool(bool value) override;
    void fromInt(std::int32_t value) override;
    void setDouble(double value) override;
    void fromWideString(const std::wstring& text) override;
    void fromInt64(std::int64_t value) override;
    // A result kept across frames was worked out from this value: from now on every change of the value
    // (a write, an assignment, a load) and the field's end move WatchedValues. A copy is not watched.
    void watch() { m_watch.on = true; }
    // How many times the value has been written (assigned and loaded included) since the field was made:
    // the same count, the same text. For a check at every solve, where comparing the text costs more.
    std::uint64_t valueWrites() const { return m_watch.writes; }

    virtual ZendalDataGuid key() const { return m_key; }
    virtual void setKey(const std::wstring& key) { m_key.fromWideString(key); }

    // False only for a null element.
    bool load(XMLElement* element) override;
    // False when a write failed; an empty file pointer throws.
    bool save(const SmartCountedPtr<NimbralOSFileForWriting>& file) override;

    // What the editors and the form builder use.
    const ZendalDataGuid& listId() const { return m_listId; }
    void setListId(const std::wstring& listId) { m_listId.fromWideString(listId); }
    std::int32_t controlType() const { return m_controlType.toInt(); }
    void setControlType(std::int32_t kind) { m_controlType.fromInt(kind); }
    std::int32_t maxLen() const { return m_maxLen.toInt(); }
    void setMaxLen(std::int32_t maxLen) { m_maxLen.fromInt(maxLen); }
    std::int32_t textType() const { return m_textType.toInt(); }
    void setTextType(std::int32_t textType) { m_textType.fromInt(textType); }
    std::int32_t coefficientLoadType() const { return m_coefficientLoadType.toInt(); }
    void setCoefficientLoadType(std::int32_t type) { m_coefficientLoadType.fromInt(type); }
    std::int32_t flags() const { return m_flags.toInt(); }
    void setFlags(std::int32_t flags) { m_flags.fromInt(flags); }
    std::int32_t extraData() const { return m_extraData.toInt(); }
    void setExtraData(std::int32_t extraData) { m_extraData.fromInt(extraData); }
    const std::wstring& extraStr() const { return m_extraStr; }
    void setExtraStr(const std::wstring& extraStr) { m_extraStr = extraStr; }
    const ZendalDataGuid& enabled() const { return m_enabled; }
    void setEnabled(const std::wstring& enabled) { m_enabled.fromWideString(enabled); }

private:
    // Copied fields are fields of their own; assigning one replaces the value.
    struct Watch {
        Watch() = default;
        Watch(const Watch&) noexcept {}
        Watch& operator=(const Watch&) noexcept {
            changed();
            return *this;
        }
        ~Watch() { changed(); }
        void changed() noexcept {
            ++writes;
            if (on)
                WatchedValues::changed();
        }
        bool on = false;
        std::uint64_t writes = 0;
    };

    ZendalDataGuid m_key;
    ZendalDataGuid m_listId;
    ZendalDataNumber4 m_controlType;
    ZendalDataNumber4 m_maxLen;
    ZendalDataNumber4 m_textType;
    ZendalDataNumber4 m_coefficientLoadType;
    ZendalDataNumber4 m_flags;
    ZendalDataNumber4 m_extraData;
    std::wstring m_extraStr;
    ZendalDataGuid m_enabled;
    Watch m_watch;
};
