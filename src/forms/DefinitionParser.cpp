/*
 * Turns the tokens of a window definition into a tree of ComponentDefinition. Each grammar rule
 * has its own method: definition reads the root, component calls itself for nested objects, and
 * setting hands what follows "=" to value. They share token_, the next token not yet consumed; a
 * method decides by looking at it and moves on through take. The first error throws, so a caller
 * gets the complete tree or none.
 */
#include "DefinitionParser.h"

#include "DefinitionLexer.h"
#include "ReadError.h"

namespace forms {

namespace {

using Kind = DefinitionToken::Kind;
using core::PropertyValue;

// Far deeper than any window needs, and shallow enough that reading (which recurses once per
// level, as building the window does) never runs out of stack.
constexpr int kDeepestNesting = 256;

// A recursive descent over the tokens, one token of look-ahead.
class Parser {
 public:
  // lexer_ must stay declared before token_, because members are initialised in that order and
  // token_ is read from lexer_.
  Parser(const QString& definitionName, const QString& text)
      : lexer_(definitionName, text), token_(lexer_.Next()) {}

  ComponentDefinition definition() {
    // The root counts as level 1, so 256 levels are accepted and the 257th is refused.
    ComponentDefinition root = component(1);
    if (token_.kind != Kind::EndOfText) fail(QStringLiteral("Text after the last end"));
    return root;
  }

 private:
  // Reports the line of the token that did not fit, which may be below the line where the
  // construct began.
  [[noreturn]] void fail(const QString& problem) const {
    throw DefinitionError(lexer_.DefinitionName(), token_.line, problem);
  }
  // Reads one token ahead while handing out the current one, so a lexical error in the following
  // token is thrown from here, before the taken one is used.
  DefinitionToken take() {
    DefinitionToken taken = token_;
    token_ = lexer_.Next();
    return taken;
  }
  void expectSymbol(QChar symbol) {
    if (!token_.isSymbol(symbol)) fail(QStringLiteral("'%1' expected").arg(symbol));
    take();
  }
  QString expectIdentifier(const QString& what) {
    if (token_.kind != Kind::Identifier) fail(QStringLiteral("%1 expected").arg(what));
    return take().text;
  }

  // object Name: TClass  settings and components  end
  ComponentDefinition component(int depth) {
    if (!token_.isWord("object")) fail(QStringLiteral("'object' expected"));
    if (depth > kDeepestNesting)
      fail(QStringLiteral("Components nested more than %1 deep").arg(kDeepestNesting));
    ComponentDefinition result;
    result.line = take().line;
    result.name = expectIdentifier(QStringLiteral("Component name"));
    expectSymbol(QLatin1Char(':'));
    result.className = expectIdentifier(QStringLiteral("Class name"));
    // Settings and nested objects may be mixed in the text but go to separate lists, each in
    // written order. The words "end" and "object" are tested first, so neither can name a setting.
    while (!token_.isWord("end")) {
      // Without this test, a missing end would be reported as a missing setting name.
      if (token_.kind == Kind::EndOfText) fail(QStringLiteral("'end' expected"));
      if (token_.isWord("object")) {
        result.children.push_back(component(depth + 1));
      } else {
        result.settings.push_back(setting());
      }
    }
    take();
    return result;
  }

  SettingDefinition setting() {
    SettingDefinition result;
    result.line = token_.line;
    result.name = expectIdentifier(QStringLiteral("Setting name"));
    expectSymbol(QLatin1Char('='));
    result.value = value();
    return result;
  }

  PropertyValue value() {
    PropertyValue result;
    // Both words are identifiers to the lexer. Without this test, "Caption =" followed by end
    // would take end as its value and lose the close of the component.
    if (token_.isWord("end") || token_.isWord("object")) fail(QStringLiteral("Value expected"));
    if (token_.kind == Kind::Integer) {
      result.kind = PropertyValue::Kind::Integer;
      result.integer = take().integer;
    } else if (token_.kind == Kind::Float) {
      result.kind = PropertyValue::Kind::Float;
      result.number = take().number;
    } else if (token_.kind == Kind::String) {
      result.kind = PropertyValue::Kind::String;
      // Consumes the first string itself, so nothing is taken here.
      result.text = joinedString();
    } else if (token_.isWord("True") || token_.isWord("False")) {
      result.kind = PropertyValue::Kind::Boolean;
      result.boolean = take().isWord("True");
    } else if (token_.kind == Kind::Identifier) {
      result.kind = PropertyValue::Kind::Identifier;
      result.text = take().text;
    } else if (token_.isSymbol(QLatin1Char('['))) {
      result.kind = PropertyValue::Kind::Set;
      result.items = setMembers();
    } else if (token_.isSymbol(QLatin1Char('('))) {
      result.kind = PropertyValue::Kind::StringList;
      result.items = stringListLines();
    } else if (token_.isSymbol(QLatin1Char('<'))) {
      take();
      if (!token_.isSymbol(QLatin1Char('>')))
        fail(QStringLiteral("Only empty collections <> are supported"));
      take();
      result.kind = PropertyValue::Kind::Collection;
    } else {
      fail(QStringLiteral("Value expected"));
    }
    return result;
  }

  // 'first part' + 'second part', possibly across lines.
  QString joinedString() {
    // The lexer has already merged parts that touch; this loop adds those joined by "+", with line
    // breaks allowed around the sign.
    QString text = take().text;
    while (token_.isSymbol(QLatin1Char('+'))) {
      take();
      if (token_.kind != Kind::String) fail(QStringLiteral("String expected after '+'"));
      text += take().text;
    }
    return text;
  }

  QStringList setMembers() {
    take();  // [
    QStringList members;
    // The empty set needs its own exit, since the loop below demands a member first. For the same
    // reason a comma before the closing bracket, as in [a, ], is an error.
    if (token_.isSymbol(QLatin1Char(']'))) {
      take();
      return members;
    }
    for (;;) {
      members.append(expectIdentifier(QStringLiteral("Set member")));
      if (token_.isSymbol(QLatin1Char(']'))) break;
      expectSymbol(QLatin1Char(','));
    }
    take();
    return members;
  }

  QStringList stringListLines() {
    take();  // (
    QStringList lines;
    while (!token_.isSymbol(QLatin1Char(')'))) {
      if (token_.kind != Kind::String) fail(QStringLiteral("String or ')' expected"));
      // Only "+" continues a line: ('a' + 'b' 'c') gives the two lines ab and c. An empty list ()
      // gives none.
      lines.append(joinedString());
    }
    take();
    return lines;
  }

  DefinitionLexer lexer_;
  DefinitionToken token_;  // the next token, not yet consumed
};

}  // namespace

ComponentDefinition ParseDefinition(const QString& definitionName, const QString& text) {
  return Parser(definitionName, text).definition();
}

}  // namespace forms
