// The playground: CodeMirror for the source, and the core library compiled
// to WebAssembly for everything else — diagnostics, highlighting, the piano
// roll, the samples to play and the files to download. The page only shows
// what the core computes.
import { EditorView, basicSetup } from 'codemirror';
import { EditorState, StateField, StateEffect } from '@codemirror/state';
import { Decoration, keymap } from '@codemirror/view';
import { setDiagnostics } from '@codemirror/lint';
import loadZqd from './zqd.js';
import example from '../../examples/tune.mml';

const core = await loadZqd();
// the parts, their colours, the sample rate, the token classes and the
// downloads, as the core has them
const constants = JSON.parse(core.UTF8ToString(core._zqd_constants()));

// Calls the core with a string in its memory, as UTF-8.
function withString(text, call) {
  const size = core.lengthBytesUTF8(text);
  const pointer = core._malloc(size + 1);
  core.stringToUTF8(text, pointer, size + 1);
  try {
    return call(pointer, size);
  } finally {
    core._free(pointer);
  }
}
// Every place the core returns is a CodeMirror position in the text it
// analysed last; Play and the downloads render the song that analysis compiled.
const analyse = (text) => withString(text, (p, n) => JSON.parse(core.UTF8ToString(core._zqd_analyse(p, n))));
const everyPart = (1 << constants.parts.length) - 1;
function render(format, heard = everyPart) {
  const size = withString(format, (p) => core._zqd_render(p, heard, 0));
  return size < 0 ? null : new Uint8Array(core.HEAPU8.buffer, core._zqd_bytes(), size).slice();
}
function samples(heard) {
  const count = core._zqd_samples(heard, 0);
  return count < 0 ? null : new Int16Array(core.HEAPU8.buffer, core._zqd_samples_data(), count);
}
// A position's line and column as the compiler counts them, the notes under
// it and the start of the bar of its line.
function at(doc, position) {
  const line = doc.lineAt(position);
  return JSON.parse(core.UTF8ToString(core._zqd_at(line.number - 1, position - line.from)));
}

// Highlighting from the core's token classes, and the notes being played:
// each a set of decorations that an effect replaces and edits move.
function decorationField() {
  const replace = StateEffect.define();
  const field = StateField.define({
    create: () => Decoration.none,
    update: (value, tr) => {
      for (const effect of tr.effects) if (effect.is(replace)) return effect.value;
      return value.map(tr.changes);
    },
    provide: (f) => EditorView.decorations.from(f),
  });
  return { field, replace };
}
const { field: tokenField, replace: setTokens } = decorationField();
const { field: playingField, replace: setPlaying } = decorationField();

let saveTimer = 0;
let lastRanges = [];  // the diagnostics' places in the editor, for tests
let analysis = { ok: false, diagnostics: [], marks: [], tokens: [], notes: [], seconds: 0, svg: '' };
let analysedDoc = null;  // the document that analysis is of
const timings = [];
const stateBadge = document.getElementById('state');
function showState(text, kind = '') {
  stateBadge.textContent = text;
  stateBadge.className = kind;
}
const tokenMarks = constants.token_classes.map((name) => Decoration.mark({ class: `tok-${name}` }));
const playingMark = Decoration.mark({ class: 'cm-playing' });

function update(view) {
  const started = performance.now();
  showState('compiling');
  const text = view.state.doc.toString();
  analysis = analyse(text);
  analysedDoc = view.state.doc;
  const analysed = performance.now();
  const marks = [];
  const tokens = analysis.tokens;
  for (let i = 0; i < tokens.length; i += 3) {
    if (tokens[i + 1] > tokens[i]) marks.push(tokenMarks[tokens[i + 2]].range(tokens[i], tokens[i + 1]));
  }
  const diagnostics = analysis.diagnostics.map((d, i) => {
    const [from, to] = [analysis.marks[2 * i], analysis.marks[2 * i + 1]];
    const message = d.label ? `${d.message} (${d.label})` : d.message;
    return { from, to, severity: d.severity, message, source: d.code };
  });
  view.dispatch(setDiagnostics(view.state, diagnostics), { effects: setTokens.of(Decoration.set(marks, true)) });
  lastRanges = diagnostics.map(({ from, to }) => ({ from, to }));
  showRoll();
  showDiagnostics();
  showParts();
  // the address and local storage follow when typing pauses
  clearTimeout(saveTimer);
  saveTimer = setTimeout(() => saveSource(text), 250);
  const errors = analysis.diagnostics.filter((d) => d.severity === 'error').length;
  const warnings = analysis.diagnostics.length - errors;
  if (errors) showState(`${errors} error${errors > 1 ? 's' : ''}`, 'error');
  else showState(warnings ? `compiled, ${warnings} warning${warnings > 1 ? 's' : ''}` : 'compiled');
  timings.push({ total: performance.now() - started, core: analysed - started });
}
// Play and the downloads take the song of the last analysis: of this text.
function analysedNow() {
  if (analysedDoc !== view.state.doc) update(view);
}

const roll = document.getElementById('roll');
let rects = [];  // the roll's notes, in the order of analysis.notes
let atCursor = [];  // those of them under the cursor
let shownSvg = null;
function showRoll() {
  // an edit that changes no note (in a comment, say) leaves the roll as it is
  if (analysis.svg !== shownSvg) {
    roll.innerHTML = analysis.svg;
    shownSvg = analysis.svg;
    rects = [...roll.querySelectorAll('rect.note')];
    atCursor = [];
  }
  markNotesAtCursor();
}
function markNotesAtCursor() {
  if (!view) return;
  for (const rect of atCursor) rect.classList.remove('at-cursor');
  atCursor = at(view.state.doc, view.state.selection.main.head).notes.map((i) => rects[i]).filter(Boolean);
  for (const rect of atCursor) rect.classList.add('at-cursor');
}
roll.addEventListener('click', (event) => {
  const rect = event.target.closest('rect.note');
  const note = rect && analysis.notes[rects.indexOf(rect)];
  if (!note || note[4] === null) return;
  view.dispatch({ selection: { anchor: note[4] }, scrollIntoView: true });
  view.focus();
});

const list = document.getElementById('diagnostics');
function showDiagnostics() {
  list.innerHTML = '';
  for (const d of analysis.diagnostics) {
    const item = document.createElement('li');
    item.className = d.severity;
    item.textContent = `${d.line}:${d.first_column}: ${d.severity}: ${d.message}`;
    list.append(item);
  }
}

// Mute and solo, for the parts that have notes.
const muted = new Set();
let solo = null;
const partsBox = document.getElementById('parts');
function heardMask() {
  let mask = 0;
  for (let part = 0; part < constants.parts.length; ++part) {
    if (solo === null ? !muted.has(part) : solo === part) mask |= 1 << part;
  }
  return mask;
}
function showParts() {
  const used = [...new Set(analysis.notes.map((n) => n[0]))].sort((a, b) => a - b);
  const shown = [...partsBox.querySelectorAll('label')].map((l) => +l.dataset.part);
  if (used.join() === shown.join()) return;
  partsBox.innerHTML = '';
  for (const part of used) {
    const label = document.createElement('label');
    const letter = constants.parts[part];
    label.dataset.part = part;
    label.style.setProperty('--colour', constants.colours[part]);
    label.innerHTML = `<input type="checkbox" ${muted.has(part) ? '' : 'checked'} aria-label="part ${letter} heard"> ${letter} <button class="solo" title="Solo">S</button>`;
    label.querySelector('input').addEventListener('change', (e) => (e.target.checked ? muted.delete(part) : muted.add(part)));
    label.querySelector('button').addEventListener('click', (e) => {
      e.preventDefault();
      solo = solo === part ? null : part;
      for (const b of partsBox.querySelectorAll('button.solo')) b.style.fontWeight = '';
      if (solo !== null) e.target.style.fontWeight = 'bold';
    });
    partsBox.append(label);
  }
}

// Playing: the core's synthesizer renders the samples, WebAudio plays them.
let audio = null;
let playing = null;
function stop() {
  if (playing) {
    playing.source.onended = null;
    playing.source.stop();
  }
  playing = null;
  document.getElementById('stop').disabled = true;
  for (const rect of rects) rect.classList.remove('playing');
  view.dispatch({ effects: setPlaying.of(Decoration.none) });
  showState(analysis.ok ? 'compiled' : 'error', analysis.ok ? '' : 'error');
}
// The samples as an AudioBuffer, one channel after another.
function audioBuffer(pcm) {
  const channels = constants.channels;
  const frames = pcm.length / channels;
  const buffer = audio.createBuffer(channels, Math.max(frames, 1), constants.sample_rate);
  for (let c = 0; c < channels; ++c) {
    const data = buffer.getChannelData(c);
    for (let i = 0; i < frames; ++i) data[i] = pcm[channels * i + c] / 32768;
  }
  return buffer;
}
function play(from = 0) {
  stop();
  analysedNow();
  const pcm = samples(heardMask());
  if (!pcm) return showState('nothing to play: the source does not compile', 'error');
  audio = audio || new AudioContext({ sampleRate: constants.sample_rate });
  const source = audio.createBufferSource();
  source.buffer = audioBuffer(pcm);
  source.connect(audio.destination);
  source.onended = () => stop();
  source.start(0, from);
  playing = { source, startedAt: audio.currentTime - from, seconds: source.buffer.duration };
  document.getElementById('stop').disabled = false;
  showState('playing', 'playing');
  requestAnimationFrame(followPlaying);
}
function followPlaying() {
  if (!playing) return;
  const now = audio.currentTime - playing.startedAt;
  const marks = [];
  analysis.notes.forEach(([, , start, end, from, to], i) => {
    const on = now >= start && now < end;
    if (rects[i]) rects[i].classList.toggle('playing', on);
    if (on && from !== null && to > from) marks.push(playingMark.range(from, to));
  });
  view.dispatch({ effects: setPlaying.of(Decoration.set(marks, true)) });
  requestAnimationFrame(followPlaying);
}
const barUnderCursor = () => at(view.state.doc, view.state.selection.main.head).bar;

function download(format) {
  analysedNow();
  const bytes = render(format.name);
  if (!bytes) return showState('nothing to download: the source does not compile', 'error');
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: format.media_type }));
  link.download = `song.${format.extension}`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The source lives in the address, so that a link shares a song, and in
// local storage.
function encode(text) {
  return btoa(String.fromCharCode(...new TextEncoder().encode(text))).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}
function decode(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return new TextDecoder().decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
}
function saveSource(text) {
  try {
    localStorage.setItem('zqdc-source', text);
  } catch {}
  history.replaceState(null, '', `#source=${encode(text)}`);
}
function initialSource() {
  const match = location.hash.match(/^#source=(.*)$/);
  if (match) {
    try {
      return decode(match[1]);
    } catch {}
  }
  return localStorage.getItem('zqdc-source') || example;
}

const view = new EditorView({
  parent: document.getElementById('editor'),
  state: EditorState.create({
    doc: initialSource(),
    extensions: [
      // a lone CR stays inside its line, as the compiler reads it
      EditorState.lineSeparator.of('\n'),
      basicSetup,
      tokenField,
      playingField,
      keymap.of([
        // it compiles as you type; Ctrl+S compiles again now, and saves nothing
        { key: 'Mod-s', run: (v) => (update(v), true), preventDefault: true },
        { key: 'Mod-Enter', run: () => (play(0), true) },
        { key: 'Mod-Shift-Enter', run: () => (play(barUnderCursor()), true) },
        { key: 'Escape', run: () => (playing ? (stop(), true) : false) },
      ]),
      EditorView.updateListener.of((u) => {
        if (u.docChanged) update(u.view);
        else if (u.selectionSet) markNotesAtCursor();
      }),
    ],
  }),
});
update(view);

document.getElementById('play').onclick = () => play(0);
document.getElementById('play-here').onclick = () => play(barUnderCursor());
document.getElementById('stop').onclick = () => stop();
// a button for each download the core offers
const downloads = document.getElementById('downloads');
for (const format of constants.downloads) {
  const button = document.createElement('button');
  button.id = `download-${format.name}`;
  button.textContent = `.${format.extension}`;
  button.title = format.description;
  button.onclick = () => download(format);
  downloads.append(button);
}

// For tests and automation.
window.zqd = {
  setSource(text) {
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
  },
  source: () => view.state.doc.toString(),
  // the cursor's place as the compiler counts it
  cursor() {
    const { line, column } = at(view.state.doc, view.state.selection.main.head);
    return { line, column };
  },
  diagnostics: () => analysis.diagnostics,
  diagnosticRanges: () => lastRanges,
  tokens() {
    const t = analysis.tokens;
    return Array.from({ length: t.length / 3 }, (_, i) => ({ from: t[3 * i], to: t[3 * i + 1], type: constants.token_classes[t[3 * i + 2]] }));
  },
  notes: () => analysis.notes.map(([part, key, start, end, from, to]) => ({ part: constants.parts[part], key, start, end, from, to })),
  // renders the song's sound and gives its length in seconds
  render() {
    const started = performance.now();
    analysedNow();
    const pcm = samples(heardMask());
    const seconds = pcm ? pcm.length / constants.channels / constants.sample_rate : 0;
    return { seconds, milliseconds: performance.now() - started, songSeconds: analysis.seconds };
  },
  // the first download is the song file
  songFile: () => (analysedNow(), render(constants.downloads[0].name)),
  play: (from = 0) => play(from),
  stop: () => stop(),
  playing: () => (playing ? { at: audio.currentTime - playing.startedAt, seconds: playing.seconds } : null),
  timings: () => timings.slice(),
};
document.body.dataset.ready = 'true';
