export function App() {
  return <div>Keldor</div>;
}
