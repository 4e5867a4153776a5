// The TextMate grammar of editors/vscode, tokenised by the engine VS Code
// itself uses (vscode-textmate on vscode-oniguruma), against the scopes each
// piece of the fixture must get.
// usage: node grammar_test.js
const fs = require('fs');
const path = require('path');
const vsctm = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const root = path.join(__dirname, '..', '..');
const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer;

const registry = new vsctm.Registry({
  onigLib: oniguruma.loadWASM(wasm).then(() => ({
    createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
    createOnigString: (text) => new oniguruma.OnigString(text),
  })),
  loadGrammar: async (scope) => {
    if (scope !== 'source.zqdmml') return null;
    const file = path.join(root, 'editors/vscode/syntaxes/zqdmml.tmLanguage.json');
    return vsctm.parseRawGrammar(fs.readFileSync(file, 'utf8'), file);
  },
});

// [line, text, the innermost scope it must have, without ".zqdmml"]
const expected = [
  [0, 'Morning Stroll', 'string.unquoted.title'],
  [1, '200', 'constant.numeric.timer-b'],
  [2, '; a comment line', 'comment.line'],
  [3, 'A', 'entity.name.section.part'],
  [3, 'o', 'keyword.control.octave'],
  [3, '5', 'constant.numeric'],
  [3, 'l', 'keyword.control.length'],
  [3, '8', 'constant.numeric.length'],
  [3, 'd', 'entity.name.tag.note'],
  [3, '4.', 'constant.numeric.length'],
  [3, 'r', 'entity.name.tag.note'],
  [3, '&', 'entity.name.tag.note'],
  [4, 'c', 'comment.ignored.column-two'],
  [4, 'd', 'entity.name.tag.note'],
  [5, '@', 'keyword.control.command'],
  [5, '3', 'constant.numeric'],
  [5, '120', 'constant.numeric'],
  [5, '[', 'keyword.control.command'],
  [5, ']', 'keyword.control.command'],
  [5, '!', 'keyword.control.command'],
  [5, '5', 'constant.numeric'],
  [5, 'L', 'keyword.control.command'],
  [6, '6', 'constant.numeric.length'],
  [6, '4', 'comment.ignored'],
  [6, 'c', 'keyword.control.octave'],
  [7, 'K no part K', 'comment.line'],
];

registry.loadGrammar('source.zqdmml').then((grammar) => {
  const lines = fs.readFileSync(path.join(__dirname, 'fixture.mml'), 'utf8').split('\n');
  const tokens = [];
  let state = vsctm.INITIAL;
  lines.forEach((text, line) => {
    const result = grammar.tokenizeLine(text, state);
    for (const token of result.tokens) {
      tokens.push([line, text.slice(token.startIndex, token.endIndex), token.scopes[token.scopes.length - 1]]);
    }
    state = result.ruleStack;
  });
  const failures = [];
  for (const [line, text, scope] of expected) {
    const found = tokens.find((t) => t[0] === line && t[1] === text && t[2] === `${scope}.zqdmml`);
    if (!found) {
      const seen = tokens.filter((t) => t[0] === line).map((t) => `${JSON.stringify(t[1])} ${t[2]}`);
      failures.push(`line ${line + 1}: ${JSON.stringify(text)} is no ${scope}; the line has:\n    ${seen.join('\n    ')}`);
    }
  }
  if (failures.length) {
    console.log(failures.join('\n'));
    process.exit(1);
  }
  console.log(`grammar: ${expected.length} scopes as expected`);
});
