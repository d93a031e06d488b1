/*
 * Checks the XML form in which formulas are stored, in both directions. Write sends a formula
 * through a sink that collects the text; ReadBack sets that text inside a small document, parses
 * it and reads the tokens into another formula. Picture reduces both lists to plain values that
 * can be compared. Reading makes its tokens through the installed token factory, so the fixture
 * registers a maker for the named operand first. Further tests fix the exact layout, the decimal
 * point under other locales, and what happens to unknown, empty or absent content.
 */
#include "FormulaStoredForm.h"
#include "FormulaStoredFormSink.h"
#include "FormulaTestSupport.h"
#include "FormulaTokenFactory.h"
#include "XMLElement.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"
#include "ZendiXML.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Collects what the writer writes, escaping element texts as the file writer does.
class TextSink : public FormulaStoredFormSink {
public:
    // Tags come in here and are kept as they are; escaping them would destroy the markup.
    void writeText(const std::wstring& text) override { m_text += text; }
    // Replaces the five characters XML reserves, so that a name such as F<max> cannot be taken for
    // a tag when it is read back.
    void writeEscapedText(const std::wstring& text) override {
        for (const wchar_t character : text) {
            switch (character) {
            case L'<':
                m_text += L"&lt;";
                break;
            case L'>':
                m_text += L"&gt;";
                break;
            case L'&':
                m_text += L"&amp;";
                break;
            case L'"':
                m_text += L"&quot;";
                break;
            case L'\'':
                m_text += L"&apos;";
                break;
            default:
                m_text += character;
            }
        }
    }
    void writeLineEnd() override { m_text += L"\r\n"; }

    const std::wstring& text() const { return m_text; }

private:
    std::wstring m_text;
};

// Stands in for an operand kind of the coefficients: a name and an id, both stored.
class NamedOperand : public QuorbitFormulaTokenNumber4 {
public:
    // The id phrase handed to the base class is what gets stored as tokenId, and it has to match
    // the name the fixture registers its maker under.
    NamedOperand(std::wstring name, std::wstring id)
        : QuorbitFormulaTokenNumber4(ZendalDataGuid(L"FormulaCoef"), 0.0), m_name(std::move(name)),
          m_id(std::move(id)) {}
    bool isSourced() const override { return true; }
    bool isCoefficient() const override { return true; }
    std::wstring text() const override { return m_name; }
    std::wstring data2Text() const override { return m_id; }

private:
    std::wstring m_name;
    std::wstring m_id;
};

// A null formula is allowed and gives an empty formula element.
std::wstring Write(const QuorbitFormula* formula) {
    TextSink sink;
    FormulaStoredForm::write(formula, sink);
    return sink.text();
}

// Parses a document (byte-order mark first, as the files hold it) and reads the formula from it.
class StoredDocument {
public:
    explicit StoredDocument(const std::wstring& xml) {
        m_units = u"\xFEFF" + Vantrel::Text::ToUtf16(xml);
        // The reader gets a bare pointer and a length, so the UTF-16 text is held in a member
        // instead of a temporary that would vanish under it.
        ZendiXML reader(m_units.data(), static_cast<std::int32_t>(m_units.size()));
        XMLElement* const root = reader.parse();
        // A document that does not parse leaves the root null, which callers check. Otherwise this
        // object owns the tree that restoreOrder returns.
        m_root.reset(root ? reader.restoreOrder(root) : nullptr);
    }
    XMLElement* root() const { return m_root.get(); }

private:
    // Declared before the tree, so the text is released only after the tree is gone.
    std::u16string m_units;
    std::unique_ptr<XMLElement> m_root;
};

bool ReadBack(const std::wstring& formulaXml, QuorbitFormula& formula) {
    // The formula stands between two other elements, so reading has to find it behind the name and
    // stop before what follows.
    const StoredDocument document(L"<coefficient>\r\n<name>x</name>\r\n" + formulaXml +
                                  L"<after>1</after>\r\n</coefficient>\r\n");
    if (!document.root())
        return false;
    // Starts at the name element, not at the formula. read takes the iterator by reference and
    // moves it on, and it points into the tree that document keeps alive.
    XMLElement* iterator = document.root()->firstChild();
    const bool found = FormulaStoredForm::read(iterator, formula);
    EXPECT_TRUE(iterator && iterator->nameEquals(L"after")) << "the iterator moves past the formula";
    return found;
}

// The parts of a token that storing must preserve, copied out so that two formulas can be compared
// without comparing token objects.
struct TokenPicture {
    std::wstring id;
    std::wstring text;
    std::wstring data2;
    double value;
    bool operator==(const TokenPicture& other) const {
        // Two NaN values count as the same here, since plain comparison would report a token as
        // changed when it was not.
        return id == other.id && text == other.text && data2 == other.data2 &&
               (value == other.value || (std::isnan(value) && std::isnan(other.value)));
    }
};

std::vector<TokenPicture> Picture(const QuorbitFormula& formula) {
    std::vector<TokenPicture> picture;
    for (int index = 0; index < formula.tokenCount(); ++index) {
        const SmartCountedPtr<QuorbitFormulaToken> token = formula.getToken(index);
        picture.push_back({token->idPhrase().text(), token->text(), token->data2Text(), token->value()});
    }
    return picture;
}

class FormulaStoredFormTest : public ::testing::Test {
protected:
    FormulaStoredFormTest() {
        // Without this maker the reader would skip the stored operand as an unknown kind, and the
        // list read back would be shorter.
        m_factory.registerMaker(L"FormulaCoef", [](const std::wstring& name, const std::wstring& id) {
            return SmartCountedPtr<QuorbitFormulaToken>(new NamedOperand(name, id));
        });
    }

    FormulaTokenFactory m_factory;
    // Comes after the factory, so the factory is uninstalled before it is destroyed.
    ZendalInstanceSeam<FormulaTokenFactory>::Scoped m_useFactory{&m_factory};
};

TEST_F(FormulaStoredFormTest, EveryKindThatIsWrittenReadsBackTheSame) {
    // The order is arbitrary and the list makes no solvable formula; storing treats each token by
    // itself and does not look at the structure.
    const wchar_t* const kinds[] = {
        L"FormulaAddition",
        L"FormulaSubtraction",
        L"FormulaMultiplication",
        L"FormulaDivision",
        L"Exp",
        L"FormulaLeftParenthesis",
        L"FormulaRightParenthesis",
        L"FormulaArgumentSeparator",
        L"FormulaAnd",
        L"FormulaOr",
        L"FormulaXor",
        L"FormulaEqual",
        L"FormulaNotEqual",
        L"FormulaGreater",
        L"FormulaGreaterThanOrEqual",
        L"FormulaLess",
        L"FormulaLessThanOrEqual",
        L"FormulaAbs",
        L"FormulaCos",
        L"FormulaSin",
        L"FormulaTan",
        L"FormulaDiv",
        L"FormulaLn",
        L"FormulaLog10",
        L"FormulaMod",
        L"FormulaPow",
        L"FormulaRound",
        L"FormulaSqr",
        L"FormulaSqrt",
        L"FormulaNegate",
        L"FormulaPI",
    };
    QuorbitFormula formula;
    for (const wchar_t* kind : kinds) {
        SmartCountedPtr<QuorbitFormulaToken> token = m_factory.makeToken(kind, L"", L"");
        ASSERT_TRUE(token) << std::string(kind, kind + std::wcslen(kind));
        // The writer stores the token's own id while the reader looks up a maker by it, so the two
        // must be the same name.
        EXPECT_EQ(token->idPhrase().text(), kind);
        formula.appendToken(token);
    }
    formula.appendToken(
        SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(std::wstring(L"-5"))));
    // Name and id are both stored, and the name holds markup characters and quotes, so the text
    // must be escaped in writing and restored in parsing.
    formula.appendToken(
        SmartCountedPtr<QuorbitFormulaToken>(new NamedOperand(L"F<max> & \"1\"", L"C0FFEE-01")));

    QuorbitFormula loaded;
    ASSERT_TRUE(ReadBack(Write(&formula), loaded));
    EXPECT_EQ(Picture(loaded), Picture(formula));
}

TEST_F(FormulaStoredFormTest, NumbersReadFromTextKeepTheirExactValue) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    // Includes awkward spellings, one number with two points and one with none before its point;
    // whatever value they are read as must survive storing.
    ASSERT_TRUE(formula.setText(L"0.1 + 3.14159 * 1.2.3 - 123456789.123456789 / .5", error, nullptr));
    // Made from a double, so there is no typed text to store. A double can need 17 significant
    // digits to come back unchanged, and the comparison below is exact.
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(1.0 / 3.0)));

    QuorbitFormula loaded;
    ASSERT_TRUE(ReadBack(Write(&formula), loaded));
    ASSERT_EQ(loaded.tokenCount(), formula.tokenCount());
    for (int index = 0; index < formula.tokenCount(); ++index) {
        EXPECT_EQ(loaded.getToken(index)->idPhrase().text(), formula.getToken(index)->idPhrase().text());
        EXPECT_EQ(loaded.getToken(index)->value(), formula.getToken(index)->value()) << "token " << index;
    }
    EXPECT_EQ(SolveFormula(loaded).value, SolveFormula(formula).value);
}

TEST_F(FormulaStoredFormTest, NumbersAreWrittenWithAPointWhateverTheLocale) {
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // German uses a decimal comma, so any conversion that follows the locale would show up as 2,5.
    // If the call fails the locale is unchanged, and leaving the test here needs no restoring.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.utf8"), nullptr)
        << "the de_DE.UTF-8 locale is missing; tools/install-deps generates it";
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(formula.setText(L"2.5", error, nullptr));
    const std::wstring written = Write(&formula);
    QuorbitFormula loaded;
    const bool read = ReadBack(written, loaded);
    // Restored before the checks, so that a failed assertion cannot leave later tests in the
    // German locale.
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_NE(written.find(L"<tokenData>2.5</tokenData>"), std::wstring::npos);
    ASSERT_TRUE(read);
    EXPECT_EQ(loaded.getToken(0)->value(), 2.5);
}

TEST_F(FormulaStoredFormTest, WritesEachTagAndElementOnALineOfItsOwn) {
    QuorbitFormula formula;
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new NamedOperand(L"Fmax", L"ID-1")));
    formula.appendToken(m_factory.makeToken(L"FormulaDivision", L"", L""));
    formula.appendToken(
        SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(std::wstring(L"2"))));
    // The text is compared character by character, so order, line ends and empty elements all
    // count. tokenData2 is written even when the token has no second text.
    EXPECT_EQ(Write(&formula),
              L"<formula>\r\n"
              L"<token>\r\n<tokenId>FormulaCoef</tokenId>\r\n<tokenData>Fmax</tokenData>\r\n"
              L"<tokenData2>ID-1</tokenData2>\r\n</token>\r\n"
              L"<token>\r\n<tokenId>FormulaDivision</tokenId>\r\n<tokenData>/</tokenData>\r\n"
              L"<tokenData2></tokenData2>\r\n</token>\r\n"
              L"<token>\r\n<tokenId>FormulaNumber</tokenId>\r\n<tokenData>2</tokenData>\r\n"
              L"<tokenData2></tokenData2>\r\n</token>\r\n"
              L"</formula>\r\n");
    EXPECT_EQ(Write(nullptr), L"<formula>\r\n</formula>\r\n");
}

TEST_F(FormulaStoredFormTest, UnknownKindsAreSkippedAndReadingStopsAtTheFirstOtherElement) {
    // Of the five tokens, the unknown kind is left out and the addition behind the foreign element
    // is not reached, which leaves 1,5, the power and 2.
    const std::wstring xml =
        L"<formula>\r\n"
        L"<token><tokenId>FormulaNumber</tokenId><tokenData>1,5</tokenData><tokenData2></tokenData2></"
        L"token>\r\n"
        L"<token><tokenId>FormulaNoSuchKind</tokenId><tokenData>x</tokenData><tokenData2></tokenData2></"
        L"token>\r\n"
        L"<token><tokenId>Exp</tokenId><tokenData>ignored</tokenData><tokenData2></tokenData2></token>\r\n"
        L"<token><tokenId>FormulaNumber</tokenId><tokenData>2</tokenData><tokenData2></tokenData2></"
        L"token>\r\n"
        L"<other>1</other>\r\n"
        L"<token><tokenId>FormulaAddition</tokenId><tokenData>+</tokenData><tokenData2></tokenData2></"
        L"token>\r\n"
        L"</formula>\r\n";
    QuorbitFormula loaded;
    ASSERT_TRUE(ReadBack(xml, loaded));
    ASSERT_EQ(loaded.tokenCount(), 3);
    EXPECT_EQ(loaded.getToken(0)->text(), L"1,5");
    // The stored text keeps its comma, yet the comma is read as a decimal separator, so the
    // formula is 1.5^2 = 2.25.
    EXPECT_EQ(loaded.getToken(0)->value(), 1.5);
    EXPECT_EQ(loaded.getToken(1)->text(), L"^") << "the display text comes from the class";
    EXPECT_EQ(SolveFormula(loaded).value, 2.25);
}

TEST_F(FormulaStoredFormTest, AnEmptyFormulaAndAMissingOneReadAsNoTokens) {
    QuorbitFormula empty;
    // An empty formula element counts as found, which sets it apart from an absent one although
    // both give no tokens.
    EXPECT_TRUE(ReadBack(L"<formula>\r\n</formula>\r\n", empty));
    EXPECT_EQ(empty.tokenCount(), 0);

    const StoredDocument document(L"<coefficient>\r\n<name>x</name>\r\n</coefficient>\r\n");
    ASSERT_TRUE(document.root());
    XMLElement* iterator = document.root()->firstChild();
    QuorbitFormula missing;
    EXPECT_FALSE(FormulaStoredForm::read(iterator, missing));
    // When nothing is found the iterator must stay where it was, so the caller can go on reading
    // the other elements from there.
    EXPECT_EQ(iterator, document.root()->firstChild());
    EXPECT_EQ(missing.tokenCount(), 0);
}

TEST_F(FormulaStoredFormTest, DisplayTextsOfFunctionsAndXorComeFromThePhrasesOfTheCurrentLanguage) {
    ZendiTextManager phrases;
    SmartCountedPtr<ZendiTextLanguagePhraseList> english(new ZendiTextLanguagePhraseList(L"en", L"English"));
    english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"FormulaSqrt", L"SQRT", L"")));
    english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"FormulaXor", L"XOR", L"")));
    phrases.addLanguageList(english);
    // The phrase list is installed only for this test and, declared last, is taken out again
    // before phrases is destroyed.
    ZendalInstanceSeam<ZendiTextManager>::Scoped use(&phrases);

    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(formula.setText(L"SQRT(4) XOR 1 AND 2", error, nullptr));
    std::vector<std::wstring> shown;
    for (int index = 0; index < formula.tokenCount(); ++index)
        shown.push_back(formula.getToken(index)->text());
    // SQRT and XOR come from the phrases added above. The And token shows its own fixed sign, no
    // phrase having been added for it, and numbers read by setText show an empty text.
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"SQRT", L"(", L"", L")", L"XOR", L"", L"&&&&", L""}));
    // The language phrase also ends up in the stored tokenData; reading takes the kind from
    // tokenId, so that does not tie the file to a language.
    EXPECT_NE(Write(&formula).find(L"<tokenData>XOR</tokenData>"), std::wstring::npos);
}

} // namespace
