// The TextMate grammar of editors/vscode, tokenised by the engine VS Code
// itself uses (vscode-textmate on vscode-oniguruma): every byte of every
// case that zqdc_class_cases writes must get the class the core gives it,
// but where a named exception says otherwise; and the scopes themes colour
// keep their names.
// usage: node grammar_test.js [PATH/TO/zqdc_class_cases], by default build/'s
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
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

// each class's scope, the letter test/support/token_classes.hpp gives it;
// a longer name before the one it refines
const classes = [
  ['string.unquoted.title', 't'],
  ['constant.numeric.timer-b', 'b'],
  ['entity.name.section.part', 'P'],
  ['entity.name.tag.note', 'n'],
  ['constant.numeric.length', 'L'],
  ['keyword.control', 'k'],
  ['constant.numeric', '#'],
  ['comment.line', ';'],
  ['comment.ignored', '.'],
];

function classOf(scope) {
  if (scope === 'source.zqdmml') return ' ';
  for (const [name, letter] of classes) {
    if (scope === `${name}.zqdmml` || (scope.startsWith(`${name}.`) && scope.endsWith('.zqdmml'))) return letter;
  }
  return '?';
}

// One letter a byte, as the class lines of the C++ side count columns.
function tokenize(grammar, lines) {
  let state = vsctm.INITIAL;
  return lines.map((text) => {
    const result = grammar.tokenizeLine(text, state);
    state = result.ruleStack;
    let out = '';
    for (const token of result.tokens) {
      const letter = classOf(token.scopes[token.scopes.length - 1]);
      const bytes = Buffer.byteLength(text.slice(token.startIndex, token.endIndex), 'utf8');
      out += letter.repeat(bytes);
    }
    return out.padEnd(Buffer.byteLength(text, 'utf8'), ' ');
  });
}

const show = (text) => JSON.stringify(text);

function compareClasses(grammar, cases) {
  const failures = [];
  const exceptions = new Set();
  for (const c of cases) {
    const got = tokenize(grammar, c.lines);
    const want = c.exception ? c.grammars : c.expected;
    if (c.exception) exceptions.add(c.exception);
    want.forEach((line, i) => {
      if (got[i] !== line) {
        failures.push(`${c.name}, line ${i + 1} ${show(c.lines[i])}:\n    expected ${show(line)}\n    got      ${show(got[i])}`);
      }
    });
    if (c.exception && c.grammars.every((line, i) => line === c.expected[i])) {
      failures.push(`${c.name}: the exception ${c.exception} shows no difference from the core`);
    }
  }
  return { failures, exceptions };
}

// [line, text, its innermost scope, without ".zqdmml"]: the scopes themes colour
const themed = [
  [0, 'Morning Stroll', 'string.unquoted.title'],
  [1, '200', 'constant.numeric.timer-b'],
  [2, '; a comment line', 'comment.line'],
  [3, 'A', 'entity.name.section.part'],
  [3, 'o', 'keyword.control.octave'],
  [3, '5', 'constant.numeric'],
  [3, 'l', 'keyword.control.length'],
  [3, '8', 'constant.numeric.length'],
  [3, 'd', 'entity.name.tag.note'],
  [3, 'r', 'entity.name.tag.note'],
  [4, 'c', 'comment.ignored.column-two'],
  [5, '@', 'keyword.control.command'],
  [6, '4', 'comment.ignored'],
];

function compareScopes(grammar) {
  const lines = fs.readFileSync(path.join(__dirname, 'fixture.mml'), 'utf8').split('\n');
  const tokens = [];
  let state = vsctm.INITIAL;
  lines.forEach((text, line) => {
    const result = grammar.tokenizeLine(text, state);
    state = result.ruleStack;
    for (const token of result.tokens) {
      tokens.push([line, text.slice(token.startIndex, token.endIndex), token.scopes[token.scopes.length - 1]]);
    }
  });
  return themed
    .filter(([line, text, scope]) => !tokens.some((t) => t[0] === line && t[1] === text && t[2] === `${scope}.zqdmml`))
    .map(([line, text, scope]) => {
      const seen = tokens.filter((t) => t[0] === line).map((t) => `${show(t[1])} ${t[2]}`);
      return `fixture line ${line + 1}: ${show(text)} is no ${scope}; the line has:\n    ${seen.join('\n    ')}`;
    });
}

const program = process.argv[2] || path.join(root, 'build/test/zqdc_class_cases');
const cases = JSON.parse(execFileSync(program, { maxBuffer: 1 << 28 }).toString('utf8')).cases;
registry.loadGrammar('source.zqdmml').then((grammar) => {
  const { failures, exceptions } = compareClasses(grammar, cases);
  failures.push(...compareScopes(grammar));
  if (failures.length) {
    console.log(failures.slice(0, 30).join('\n'));
    console.log(`${failures.length} failures`);
    process.exit(1);
  }
  console.log(`textmate: ${cases.length} sources as the core classes them, exceptions: ${[...exceptions].join(', ')}`);
});
