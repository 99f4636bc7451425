// Build tool: mcs writes only Mono's .mdb symbols, while the host loads portable pdb symbols.
// This copies an assembly, adding a CodeView debug directory, and writes a portable pdb whose
// sequence points are taken from the assembly's .mdb file.
//
//   mono PortablePdbWriter.exe <in.dll> <out.dll> <out.pdb>     (reads <in.dll>.mdb)
using System;
using System.Collections.Generic;
using System.IO;
using Mono.Cecil;
using Mono.Cecil.Cil;
using Mono.CompilerServices.SymbolWriter;

static class PortablePdbWriter
{
    static int Main(string[] args)
    {
        if (args.Length != 3)
        {
            Console.Error.WriteLine("usage: PortablePdbWriter <in.dll> <out.dll> <out.pdb>");
            return 2;
        }
        try
        {
            Rewrite(args[0], args[1], args[2]);
            return 0;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("PortablePdbWriter: " + e.Message);
            return 1;
        }
    }

    static void Rewrite(string input, string output, string pdb)
    {
        var module = ModuleDefinition.ReadModule(input, new ReaderParameters { InMemory = true });
        var symbols = MonoSymbolFile.ReadSymbolFile(input + ".mdb");
        var documents = new Dictionary<int, Document>();
        int points = 0;
        foreach (var type in module.GetTypes())
        {
            foreach (var method in type.Methods)
            {
                if (!method.HasBody) continue;
                var entry = symbols.GetMethodByToken(method.MetadataToken.ToInt32());
                if (entry == null) continue;
                var byOffset = new Dictionary<int, Instruction>();
                foreach (var instruction in method.Body.Instructions) byOffset[instruction.Offset] = instruction;
                foreach (var line in entry.GetLineNumberTable().LineNumbers)
                {
                    Instruction at;
                    if (line.IsHidden || line.Row <= 0 || !byOffset.TryGetValue(line.Offset, out at)) continue;
                    method.DebugInformation.SequencePoints.Add(new SequencePoint(at, DocumentOf(symbols, line.File, documents))
                    {
                        StartLine = line.Row,
                        EndLine = line.EndRow >= line.Row ? line.EndRow : line.Row,
                        StartColumn = line.Column > 0 ? line.Column : 1,
                        EndColumn = line.EndColumn > line.Column ? line.EndColumn : (line.Column > 0 ? line.Column + 1 : 2),
                    });
                    points++;
                }
            }
        }
        if (points == 0) throw new InvalidDataException(input + ".mdb has no line numbers");
        using (var stream = File.Create(pdb))
        {
            module.Write(output, new WriterParameters
            {
                WriteSymbols = true,
                SymbolWriterProvider = new PortablePdbWriterProvider(),
                SymbolStream = stream,
            });
        }
    }

    static Document DocumentOf(MonoSymbolFile r_symbols, int r_index, Dictionary<int, Document> r_known)
    {
        Document document;
        if (!r_known.TryGetValue(r_index, out document))
        {
            var source = r_symbols.GetSourceFile(r_index);
            document = new Document(source.FileName) { Language = DocumentLanguage.CSharp };
            r_known[r_index] = document;
        }
        return document;
    }
}
