// Converts DWG drawings to ASCII DXF for the engine, in one of two ways:
//   node --liftoff-only dwg2dxf.mjs DRAWING.dwg OUTPUT.dxf
//     one drawing; the exit code tells why a conversion failed and the last
//     "dwg2dxf:" line on standard error says more.
//   node --liftoff-only dwg2dxf.mjs --serve
//     drawings one after another, so that Node.js and the WebAssembly reader
//     load once per session. Each request on standard input is
//       "read LENGTH\n" and LENGTH bytes of the drawing's path;
//     each reply on standard output is
//       "ok LENGTH\n" and LENGTH bytes of DXF, or
//       "error CODE LENGTH\n" and LENGTH bytes of UTF-8 message,
//     with CODE one of the exit codes below. The reader ends when its input closes.
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { LibreDwg } from '@mlightcad/libredwg-web';
import { DxfWriter } from './dxfwriter.mjs';

const Exit = { Failed: 1, Usage: 2, Unsupported: 3, Damaged: 4, NotDwg: 5 };

const VERSIONS = {
  'AC1.40': 'R1.4', 'AC1.50': 'R2.0', 'AC2.10': 'R2.10', AC1001: 'R2.5', AC1002: 'R2.6', AC1003: 'R2.6',
  AC1004: 'R9', AC1006: 'R10', AC1009: 'R11/R12', AC1012: 'R13', AC1014: 'R14', AC1015: 'AutoCAD 2000',
  AC1018: 'AutoCAD 2004', AC1021: 'AutoCAD 2007', AC1024: 'AutoCAD 2010', AC1027: 'AutoCAD 2013',
  AC1032: 'AutoCAD 2018',
};
// From R13 on, libredwg's own DXF writer fails on some drawings, so the
// database is written instead; before R13 the database loses block names.
const PRE_R13 = /^AC(1\.|2\.|100)/;
// libredwg's error bits from "classes not found" upwards mean the drawing could not be read.
const CRITICAL = 128;

class Refusal extends Error {
  constructor(code, message) {
    super(message);
    this.code = code;
  }
}

// libredwg reports on the console; standard output is not ours to fill.
console.log = console.info = console.warn = (...args) => process.stderr.write(`${args.join(' ')}\n`);

// The WebAssembly module is compiled once per process; each drawing gets a
// fresh instance of it, as libredwg keeps state from one drawing to the next
// (a drawing read after another came out different) and an instance that
// aborted half-way may be broken.
let compiled = null;

async function library() {
  const entry = createRequire(import.meta.url).resolve('@mlightcad/libredwg-web');
  const folder = path.join(path.dirname(entry), '..', 'wasm');
  compiled ??= {
    factory: (await import(pathToFileURL(path.join(folder, 'libredwg-web.js')).href)).default,
    module: await WebAssembly.compile(readFileSync(path.join(folder, 'libredwg-web.wasm'))),
  };
  const instance = await compiled.factory({
    instantiateWasm: (imports, receive) =>
      WebAssembly.instantiate(compiled.module, imports).then((made) => receive(made)),
  });
  return LibreDwg.createByWasmInstance(instance);
}

async function fromDatabase(bytes) {
  const lib = await library();
  lib.FS.writeFile('in.dwg', bytes);
  const result = lib.dwg_read_file('in.dwg');
  lib.FS.unlink('in.dwg');
  if (!result.data || result.error >= CRITICAL)
    throw new Error(`libredwg error ${result.error}`);
  const database = lib.convert(result.data);
  lib.dwg_free(result.data);
  // A cut-off AutoCAD 2007 file reads with only a warning, and empty.
  const blocks = database.tables?.BLOCK_RECORD?.entries ?? [];
  if (result.error && !database.entities?.length && blocks.every((block) => !block.entities?.length))
    throw new Error(`libredwg error ${result.error} and nothing read`);
  const writer = new DxfWriter(database);
  const dxf = writer.write();
  if (writer.skipped.size)
    process.stderr.write(`left out: ${[...writer.skipped].map(([k, n]) => `${n} ${k}`).join(', ')}\n`);
  return Buffer.from(dxf, 'latin1');
}

async function fromLibreDwgWriter(bytes) {
  const lib = await library();
  const dxf = lib.dwg_write_dxf(bytes);
  if (!dxf) throw new Error('libredwg could not write the DXF');
  return typeof dxf === 'string' ? Buffer.from(dxf, 'utf8') : Buffer.from(dxf);
}

async function convert(bytes, version) {
  const tries = PRE_R13.test(version) ? [fromLibreDwgWriter, fromDatabase] : [fromDatabase, fromLibreDwgWriter];
  const problems = [];
  for (const attempt of tries) {
    try {
      return await attempt(bytes);
    } catch (error) {
      problems.push(error.message ?? String(error));
    }
  }
  throw new Refusal(Exit.Damaged, `the drawing is damaged or incomplete (${problems.join('; ')})`);
}

// The DXF of the drawing at input (a string or the path's bytes), or a Refusal.
async function dxfOf(input) {
  let bytes;
  try {
    bytes = readFileSync(input);
  } catch (error) {
    throw new Refusal(Exit.Failed, `cannot read the drawing: ${error.message}`);
  }
  const version = bytes.subarray(0, 6).toString('latin1');
  if (!/^AC[0-9.]{4}$/.test(version)) throw new Refusal(Exit.NotDwg, 'not a DWG drawing');
  if (!VERSIONS[version])
    throw new Refusal(Exit.Unsupported, `DWG version ${version} is not supported (R1.4 to AutoCAD 2018 are)`);
  const dxf = await convert(new Uint8Array(bytes), version);
  process.stderr.write(`dwg2dxf: ${VERSIONS[version]} drawing converted\n`);
  return dxf;
}

function fail(code, message) {
  process.stderr.write(`dwg2dxf: ${message}\n`);
  process.exit(code);
}

async function convertOne(input, output) {
  let dxf;
  try {
    dxf = await dxfOf(input);
  } catch (error) {
    if (error instanceof Refusal) fail(error.code, error.message);
    throw error;
  }
  try {
    writeFileSync(output, dxf);
  } catch (error) {
    fail(Exit.Failed, `cannot write ${output}: ${error.message}`);
  }
}

function reply(header, body) {
  process.stdout.write(Buffer.concat([Buffer.from(header, 'latin1'), body]));
}

async function answer(pathBytes) {
  try {
    const dxf = await dxfOf(pathBytes);
    reply(`ok ${dxf.length}\n`, dxf);
  } catch (error) {
    const code = error instanceof Refusal ? error.code : Exit.Failed;
    const message = Buffer.from(error.message ?? String(error), 'utf8');
    reply(`error ${code} ${message.length}\n`, message);
  }
}

// Requests are answered in order; a malformed one ends the reader, whose parent starts another.
async function serve() {
  let pending = Buffer.alloc(0);
  for await (const chunk of process.stdin) {
    pending = Buffer.concat([pending, chunk]);
    for (;;) {
      const end = pending.indexOf(10);
      if (end < 0) break;
      const match = /^read (\d{1,9})$/.exec(pending.subarray(0, end).toString('latin1'));
      if (!match) fail(Exit.Usage, 'malformed request');
      const length = Number(match[1]);
      if (pending.length < end + 1 + length) break;
      const pathBytes = pending.subarray(end + 1, end + 1 + length);
      pending = pending.subarray(end + 1 + length);
      await answer(pathBytes);
    }
    if (pending.length > 65536) fail(Exit.Usage, 'request too long');
  }
  // Ends once what is written has gone out, not with process.exit, which would cut the last answer.
}

const args = process.argv.slice(2);
if (args.length === 1 && args[0] === '--serve') {
  await serve();
} else {
  const [input, output] = args;
  if (!input || !output) fail(Exit.Usage, 'usage: dwg2dxf.mjs DRAWING.dwg OUTPUT.dxf | --serve');
  await convertOne(input, output);
}
